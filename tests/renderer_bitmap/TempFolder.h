#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

//! A fresh folder under /tmp, removed with everything in it at the end of the test.
class TempFolder
{
public:
    TempFolder()
    {
        char pattern[] = "/tmp/renderer_bitmapXXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
