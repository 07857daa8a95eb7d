// The animals' footstep samples: the plain pair, or in snow the snow pair.
#include "core/TeskError.h"
#include "game/hunt/HuntSession.h"
#include "game/shell/GameApp.h"
#include "sound/Sound3D.h"

namespace
{
constexpr int32_t kSnowWeather = 2;
constexpr const char* kSnowStep = "Sound/snow_walk01.wav";
constexpr const char* kPlainSteps[2] = {"Sound/walk01.wav", "Sound/walk02.wav"};
} // namespace

// The slots are nulled after deletion, so this may run on an empty or half-filled set and may be
// repeated.
void HuntSession::DeleteFootstepSounds()
{
    for (Sound3D*& sound : footstepSounds)
    {
        delete sound;
        sound = nullptr;
    }
}

void HuntSession::CreateFootstepSounds()
{
    const bool snow = areaFile.weather[0] == kSnowWeather;
    // Exactly one flag is set. It tells which slots are filled: 0 and 1 with the plain steps, 2
    // and 3 with the snow steps.
    snowFootstepsInUse = snow ? 1 : 0;
    plainFootstepsInUse = snow ? 0 : 1;
    DeleteFootstepSounds();
    SoundSystem* system = gGameApp->soundSystem;
    if (snow)
    {
        // Both sizes of animal sound the same in snow.
        for (int i = 2; i < 4; ++i)
        {
            // Stored in its slot before Create can fail, so when the exception leaves here the
            // array still owns the sound and DeleteFootstepSounds frees it.
            footstepSounds[i] = new Sound3D;
            if (footstepSounds[i]->Create(system, kSnowStep) < 0)
                throw TeskError("Can't load snow footstep sounds %s", kSnowStep);
        }
        return;
    }
    for (int i = 0; i < 2; ++i)
    {
        footstepSounds[i] = new Sound3D;
        if (footstepSounds[i]->Create(system, kPlainSteps[i]) < 0)
            throw TeskError("Can't load footstep sounds %s", kPlainSteps[i]);
    }
}
