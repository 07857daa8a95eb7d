/*
 * Sets up a benchmark's surroundings in order: sound setting, display, data folder, scene. A
 * failure with the folder, data or scene leaves its reason in error and ends the setup. The
 * destructor takes down only what was made, in reverse.
 */
#include "DemoBenchStage.h"

#include "DemoData.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

DemoBenchStage::DemoBenchStage(const std::string& name, int width, int height)
{
    // The last argument 0 keeps a driver the caller has already chosen.
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (!std::getenv("DISPLAY"))
    {
        const std::string file = "/tmp/" + name + "_" + std::to_string(getpid()) + ".display";
        if (std::system((std::string(TESK_XVFB_START) + " " + file + " >/dev/null").c_str()) == 0)
        {
            displayFile = file;
            std::string number;
            std::ifstream(displayFile) >> number;
            setenv("DISPLAY", (":" + number).c_str(), 1);
        }
    }
    std::string pattern = "/tmp/" + name + "_XXXXXX";
    if (!mkdtemp(pattern.data()))
    {
        error = "no temporary folder";
        return;
    }
    root = pattern;
    if (!WriteDemoData(root.string(), error))
        return;
    scene = std::make_unique<DemoScene>(width, height);
    if (!scene->Load(root))
        error = scene->Error();
}

DemoBenchStage::~DemoBenchStage()
{
    // The scene goes first, while its display and data folder still exist.
    scene.reset();
    if (!root.empty())
        std::filesystem::remove_all(root);
    if (!displayFile.empty())
        std::system((std::string(TESK_XVFB_STOP) + " " + displayFile).c_str());
}
