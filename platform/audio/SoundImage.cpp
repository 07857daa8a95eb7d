/*
 * Holds a sound file's bytes and decodes them on first demand. Decoded tells WAVE from MPEG audio
 * by content and keeps the result, and DecodedMono derives the one-channel form from it, so voices
 * using one image can share its samples.
 */
#include "platform/audio/SoundImage.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/DataPath.h"
#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/WavReader.h"

namespace audio
{

SoundImage* SoundImage::ReadFile(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!path || !ReadWholeFile(FindDataFile(path), bytes))
    {
        SetLastError("Unable to open file");
        return nullptr;
    }
    // The caller owns the image.
    return new SoundImage(std::move(bytes));
}

std::shared_ptr<const PcmData> SoundImage::Decoded()
{
    if (!tried)
    {
        // Set before decoding, so a bad file is tried once and later calls report the stored
        // failure.
        tried = true;
        PcmData data;
        bool ok = LooksLikeWav(bytes.data(), bytes.size()) ? ReadWav(bytes.data(), bytes.size(), data, failure)
                                                           : DecodeMp3(bytes.data(), bytes.size(), data, failure);
        if (ok)
            decoded = std::make_shared<const PcmData>(std::move(data));
    }
    if (!decoded)
        SetLastError("%s", failure.c_str());
    return decoded;
}

std::shared_ptr<const PcmData> SoundImage::DecodedMono()
{
    if (!mono)
    {
        std::shared_ptr<const PcmData> data = Decoded();
        if (!data)
            return nullptr;
        // A mono file shares the same block instead of a copy.
        mono = data->channels == 1 ? data : std::make_shared<const PcmData>(MixToMono(*data));
    }
    return mono;
}

int SoundImage::SampleRate()
{
    std::shared_ptr<const PcmData> data = Decoded();
    return data ? data->rate : 0;
}

} // namespace audio
