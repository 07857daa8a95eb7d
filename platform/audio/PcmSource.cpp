/*
 * Chooses a decoder for a sound file by its first bytes and hides the choice behind one streaming
 * interface. OpenPcmFile reads the head, then either decodes a whole WAVE file into a MemorySource
 * or hands the path to an Mp3Source, which decodes as it is read. Callers then drain either one
 * through Read and restart it with Rewind.
 */
#include "platform/audio/PcmSource.h"

#include "platform/audio/DataPath.h"
#include "platform/audio/WavReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace audio
{

namespace
{

class MemorySource : public PcmSource
{
public:
    explicit MemorySource(PcmData data) : data(std::move(data)) {}
    int Rate() const override { return data.rate; }
    int Channels() const override { return data.channels; }
    size_t Read(int16_t* out, size_t frames) override
    {
        // position never passes Frames(), so the subtraction cannot wrap, and at the end count is
        // 0. With 1000 frames and position 900, a request for 256 delivers 100.
        size_t count = std::min(frames, data.Frames() - position);
        std::memcpy(out, data.samples.data() + position * data.channels, count * data.channels * sizeof(int16_t));
        position += count;
        return count;
    }
    bool Rewind() override
    {
        position = 0;
        return true;
    }

private:
    PcmData data;
    size_t position = 0;
};

class Mp3Source : public PcmSource
{
public:
    int Rate() const override { return reader.Rate(); }
    int Channels() const override { return reader.Channels(); }
    size_t Read(int16_t* out, size_t frames) override { return reader.Read(out, frames); }
    bool Rewind() override { return reader.Rewind(); }
    // Public so that OpenPcmFile can open it before the source is handed out.
    Mp3FileReader reader;
};

bool ReadHead(const std::string& path, uint8_t* head, size_t size, size_t& got)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // A file shorter than size is no failure; got tells how many bytes are valid.
    got = std::fread(head, 1, size, file);
    std::fclose(file);
    return true;
}

} // namespace

std::unique_ptr<PcmSource> OpenPcmFile(const std::string& path, std::string& error)
{
    uint8_t head[12];
    size_t got = 0;
    if (!ReadHead(path, head, sizeof head, got))
    {
        error = "cannot open " + path;
        return nullptr;
    }
    if (LooksLikeWav(head, got))
    {
        std::vector<uint8_t> bytes;
        PcmData data;
        std::string why;
        if (!ReadWholeFile(path, bytes))
        {
            error = "cannot read " + path;
            return nullptr;
        }
        if (!ReadWav(bytes.data(), bytes.size(), data, why))
        {
            error = path + ": " + why;
            return nullptr;
        }
        return std::make_unique<MemorySource>(std::move(data));
    }
    auto source = std::make_unique<Mp3Source>();
    if (!source->reader.Open(path, error))
        return nullptr;
    return source;
}

} // namespace audio
