/*
 * Turns MPEG audio into signed 16-bit samples with mpg123, either a whole file held in memory or a
 * disk file piece by piece. Both ways start from a handle that accepts no other sample encoding,
 * so decoded bytes can be used directly as int16_t. The library announces a layout through
 * MPG123_NEW_FORMAT; the first one fixes the rate and channel count, and a different one later
 * counts as the end of the sound. For the disk reader, Open must succeed before Read, and the end
 * of the file stays latched until Rewind.
 */
#include "platform/audio/Mp3Decoder.h"

#include <mpg123.h>

#include <vector>

namespace audio
{

namespace
{

// A decoder that delivers signed 16-bit samples at whatever rate and channel count the
// file has, and writes nothing to the terminal.
mpg123_handle* NewDecoder(std::string& error)
{
    int result = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &result);
    if (!handle)
    {
        error = std::string("MPEG decoder unavailable: ") + mpg123_plain_strerror(result);
        return nullptr;
    }
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Empties the list of accepted formats, so only the 16-bit ones added in the loop below can
    // come out.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return handle;
}

bool ReadFormat(mpg123_handle* handle, int& rate, int& channels)
{
    long r = 0;
    int c = 0;
    int encoding = 0;
    // The caller's rate and channels are written only after every check has passed.
    if (mpg123_getformat(handle, &r, &c, &encoding) != MPG123_OK || encoding != MPG123_ENC_SIGNED_16 || r <= 0 ||
        (c != 1 && c != 2))
        return false;
    rate = static_cast<int>(r);
    channels = c;
    return true;
}

} // namespace

bool DecodeMp3(const uint8_t* data, size_t size, PcmData& out, std::string& error)
{
    mpg123_handle* handle = NewDecoder(error);
    if (!handle)
        return false;
    out = PcmData();
    // The whole file is fed at once, so the read loop ends when the decoder asks for more data.
    bool ok = mpg123_open_feed(handle) == MPG123_OK && mpg123_feed(handle, data, size) == MPG123_OK;
    std::vector<unsigned char> chunk(16384);
    while (ok)
    {
        size_t done = 0;
        int result = mpg123_read(handle, chunk.data(), chunk.size(), &done);
        if (result == MPG123_NEW_FORMAT)
        {
            int rate = 0;
            int channels = 0;
            // A change of layout in mid-file ends the sound where it stands.
            if (!ReadFormat(handle, rate, channels) || (out.channels && (rate != out.rate || channels != out.channels)))
                break;
            out.rate = rate;
            out.channels = channels;
            out.sourceFrameBytes = channels * 2;
        }
        // Bytes are kept only once a layout is known; done counts bytes, hence two for each
        // sample.
        if (done > 0 && out.channels)
        {
            const auto* samples = reinterpret_cast<const int16_t*>(chunk.data());
            out.samples.insert(out.samples.end(), samples, samples + done / 2);
        }
        // Running out of data and a decoding error both end the loop, and what was decoded before
        // is kept.
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
            break;
    }
    mpg123_delete(handle);
    // Keep whole frames only.
    if (out.channels)
        out.samples.resize(out.Frames() * out.channels);
    // A failure here leaves out empty, never half filled.
    if (!ok || out.Frames() == 0)
    {
        error = "no MPEG audio frame could be decoded";
        out = PcmData();
        return false;
    }
    return true;
}

Mp3FileReader::~Mp3FileReader()
{
    if (handle)
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
}

bool Mp3FileReader::Open(const std::string& path, std::string& error)
{
    handle = NewDecoder(error);
    if (!handle)
        return false;
    if (mpg123_open(handle, path.c_str()) != MPG123_OK)
    {
        error = "cannot open " + path;
        return false;
    }
    // Decoding the first frame both finds the layout and proves the file holds audio.
    int16_t probe[2304];
    // Holds a byte count despite its name; only zero or not zero matters here.
    size_t frames = 0;
    int result = MPG123_OK;
    while (frames == 0 && (result == MPG123_OK || result == MPG123_NEW_FORMAT))
    {
        size_t done = 0;
        result = mpg123_read(handle, reinterpret_cast<unsigned char*>(probe), sizeof probe, &done);
        frames = done;
    }
    if (frames == 0 || !ReadFormat(handle, rate, channels))
    {
        error = "no MPEG audio frame could be decoded in " + path;
        return false;
    }
    // The probe consumed the start of the sound, so go back or the first Read would miss it.
    return Rewind();
}

size_t Mp3FileReader::Read(int16_t* out, size_t frames)
{
    if (!handle || ended)
        return 0;
    // In bytes: 100 stereo frames make 400.
    size_t want = frames * static_cast<size_t>(channels) * 2;
    size_t got = 0;
    while (got < want)
    {
        size_t done = 0;
        int result = mpg123_read(handle, reinterpret_cast<unsigned char*>(out) + got, want - got, &done);
        got += done;
        // An announcement of the same layout is no change, so reading goes on; a different one
        // ends the stream, with the frames already gathered still returned.
        if (result == MPG123_NEW_FORMAT)
        {
            int r = 0;
            int c = 0;
            if (!ReadFormat(handle, r, c) || r != rate || c != channels)
            {
                ended = true;
                break;
            }
            continue;
        }
        if (result != MPG123_OK)
        {
            ended = true;
            break;
        }
    }
    return got / (static_cast<size_t>(channels) * 2);
}

bool Mp3FileReader::Rewind()
{
    if (!handle)
        return false;
    // A failed seek leaves the reader ended, so Read then returns 0.
    ended = mpg123_seek(handle, 0, SEEK_SET) < 0;
    return !ended;
}

} // namespace audio
