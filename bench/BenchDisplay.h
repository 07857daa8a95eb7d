#pragma once

// Gives a benchmark program a display: the one it was started with, or an Xvfb of its own
// (started with the test suite's scripts, named by TESK_XVFB_START and TESK_XVFB_STOP).

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

class BenchDisplay
{
public:
    explicit BenchDisplay(const char* program)
    {
        if (std::getenv("DISPLAY"))
            return;
        file_ = std::string("/tmp/") + program + "_" + std::to_string(getpid()) + ".display";
        if (std::system((std::string(TESK_XVFB_START) + " " + file_ + " >/dev/null").c_str()) != 0)
            return;
        std::string number;
        std::ifstream(file_) >> number;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        started_ = true;
    }
    ~BenchDisplay()
    {
        if (started_)
            std::system((std::string(TESK_XVFB_STOP) + " " + file_).c_str());
    }
    BenchDisplay(const BenchDisplay&) = delete;
    BenchDisplay& operator=(const BenchDisplay&) = delete;

private:
    std::string file_;
    bool started_ = false;
};
