// A hunting guide file is data anyone can edit: whatever bytes are read as one give at most
// 5 pages of at most 128 lines of at most 255 characters, and at most 5 pictures.
#include "game/shell/HelpFile.h"
#include "support/RecordingDevice.h"

#include <cstddef>
#include <cstdint>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out("help.txt", std::ios::binary | std::ios::trunc);
        if (size)
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    RecordingDevice device;
    HelpPages pages;
    int asked = 0;
    ReadHelpFile("help.txt", &device, pages, [&](const std::string& path) { return ++asked, path != "stop"; });
    if (pages.pages.size() > HelpPages::kPages || pages.picturePaths.size() > HelpPages::kPictures ||
        asked > HelpPages::kPictures)
        __builtin_trap();
    for (const std::vector<std::string>& page : pages.pages)
    {
        if (page.size() > HelpPages::kPageLines)
            __builtin_trap();
        for (const std::string& line : page)
            if (line.size() > 255 || HelpDirectiveArgument(line).size() > line.size())
                __builtin_trap();
    }
    return 0;
}
