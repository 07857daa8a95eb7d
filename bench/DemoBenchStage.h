#pragma once

#include "DemoScene.h"

#include <filesystem>
#include <memory>
#include <string>

//! What a benchmark on the demo area needs around it: a display (the one the program was
//! started with, or an Xvfb of its own), a silent sound output, the data set in a folder of
//! its own and the area loaded from it as the editor loads it. The programs that use it
//! define TESK_XVFB_START and TESK_XVFB_STOP.
class DemoBenchStage
{
public:
    //! name tells the temporary files of one program from another's.
    DemoBenchStage(const std::string& name, int width, int height);
    ~DemoBenchStage();
    DemoBenchStage(const DemoBenchStage&) = delete;
    DemoBenchStage& operator=(const DemoBenchStage&) = delete;

    std::unique_ptr<DemoScene> scene;
    //! Why the area is not there; empty once it is loaded.
    std::string error;

private:
    std::filesystem::path root;
    std::string displayFile;
};
