#include "game/hunt/SpeedFile.h"

#include "driver/qDevice.h"
#include "game/platform/DataFileLines.h"
#include "game/platform/GrannyModel.h"

void ReadSpeedFile(const std::string& path, SpeedSlotOf slotOf, std::span<float> speeds, GrannyModel* model,
                   qDevice* log)
{
    DataFileLines lines(path.c_str(), " ,\t\n\r");
    if (!lines.IsOpen())
    {
        log->DebugLog("Warning: No animation speed definition file %s", path.c_str());
        return;
    }
    std::vector<std::string> words;
    while (lines.Next(words))
    {
        if (words.size() < 2)
            continue;
        const int32_t slot = slotOf(words[0].c_str());
        if (slot == 0)
        {
            log->DebugLog("Warning: Unrecognized speed %s in %s", words[0].c_str(), path.c_str());
            continue;
        }
        // The rival has five animations and the people two: a key of another kind names a
        // slot this table does not have.
        if (slot < 0 || static_cast<size_t>(slot) >= speeds.size())
        {
            log->DebugLog("Warning: Speed %s in %s names an animation this species does not have", words[0].c_str(),
                          path.c_str());
            continue;
        }
        speeds[slot] = DataFloat(words[1]);
        // The model's animation ids count from 0 for its own; slot n is id n.
        if (model)
            model->SetAnimationSpeed(speeds[slot], slot);
    }
    if (lines.overlongLines)
        log->DebugLog("Warning: %d lines over 1023 characters skipped in %s", lines.overlongLines, path.c_str());
}
