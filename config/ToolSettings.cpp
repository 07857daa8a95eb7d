#include "ToolSettings.h"

#include "TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace
{
// Longest line kept when reading; every field is cut to its own width after that.
constexpr size_t kLineMax = 255;
} // namespace

ToolSettings::DeviceLine ToolSettings::Read(const std::string& path)
{
    FilePtr file = OpenTextFile(path);
    if (!file)
        return DeviceLine::Absent;

    std::string line;
    // A line that is missing reads as an empty one, so its number is 0.
    auto next = [&]() { return ReadTextLine(file.get(), line, kLineMax); };
    auto nextInt = [&]()
    {
        next();
        return LeadingInt(line);
    };

    next();
    DeviceLine result = DeviceLine::Named;
    if (LeadingInt(line) == -1)
    {
        // No name was saved: the device text stays empty until a device is chosen.
        deviceName.clear();
        result = DeviceLine::Unnamed;
    }
    else
        deviceName = line.substr(0, kNameMax);

    deviceIndex = nextInt();
    screenWidth = nextInt();
    screenHeight = nextInt();
    colorDepth = nextInt();
    graphicsDetail = nextInt();
    textureDetail = nextInt();
    masterVolume = nextInt();
    terrainDetailing = nextInt();
    if (next() && !line.empty())
        currentHunter = line.substr(0, kHunterMax);
    invertMouseY = nextInt();
    mipMapping = nextInt();
    viewDistance = nextInt();

    if (next())
        soundProvider = line.substr(0, kNameMax);
    int* optional[] = {&advancedSky, &spare16,      &playerWalkSpeed, &trophyAutoClaim, &autoSightGuns,
                       &spare20,     &disableMusic, &animalIndicator, &protectedSpecies};
    for (int* value : optional)
        if (next())
            *value = LeadingInt(line);
    return result;
}

bool ToolSettings::Write(const std::string& path, std::string& error) const
{
    // The new content goes to a file beside the old one and takes its name only when it is
    // complete, so a failed write never leaves a cut-off settings file behind.
    std::string temporary = path + ".new";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
    {
        error = "Can't write " + path + ": " + std::strerror(errno);
        return false;
    }
    FILE* file = ::fdopen(fd, "w");
    if (!file)
    {
        error = "Can't write " + path + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }

    auto text = [&](const std::string& value) { std::fprintf(file, "%s\n", value.c_str()); };
    auto number = [&](int value) { std::fprintf(file, "%d\n", value); };
    text(deviceName);
    number(deviceIndex);
    number(screenWidth);
    number(screenHeight);
    number(colorDepth);
    number(graphicsDetail);
    number(textureDetail);
    number(masterVolume);
    number(terrainDetailing);
    text(currentHunter);
    number(invertMouseY);
    number(mipMapping);
    number(viewDistance);
    text(soundProvider);
    for (int value : {advancedSky, spare16, playerWalkSpeed, trophyAutoClaim, autoSightGuns, spare20, disableMusic,
                      animalIndicator, protectedSpecies})
        number(value);

    bool written = std::fflush(file) == 0 && !std::ferror(file) && ::fsync(::fileno(file)) == 0;
    int writeErrno = errno;
    bool closed = std::fclose(file) == 0;
    if (!written || !closed)
    {
        error = "Can't write " + path + ": " + std::strerror(written ? errno : writeErrno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        error = "Can't write " + path + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
