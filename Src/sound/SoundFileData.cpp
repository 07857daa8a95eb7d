#include "sound/SoundFileData.h"

#include "platform/audio/SoundImage.h"

#include <cstdlib>

void ReleaseSoundFile(SoundFileData* record)
{
    if (!record || --record->users > 0)
        return;
    std::free(record->name);
    delete record->data;
    delete record;
}
