/*
 * Collects uncompressed pictures and PCM sound and assembles them into an AVI file. Streams are
 * added first, and the index each one returns is passed along with its frames or samples. The Add
 * methods check and convert the data, queue it as chunks in call order and keep each stream's
 * length and largest chunk up to date. Bytes then writes the headers from those totals, the chunks
 * and finally an index of them. Save puts the result in a temporary file and renames it once it is
 * complete.
 */
#include "tools/movie/AviWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace
{
// The two flags share a value but belong to different fields: the first to the main header, the
// second to an index entry.
constexpr uint32_t kHasIndex = 0x10;
constexpr uint32_t kKeyFrame = 0x10;

// A growing little-endian buffer with nested chunks. Open leaves a size of zero that Close fills
// in, so chunks must be closed in reverse order, inner before outer.
class Bytes
{
public:
    std::vector<uint8_t> data;

    void U8(uint8_t v) { data.push_back(v); }
    void U16(uint16_t v)
    {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    // Copies exactly four characters and no terminator, so the text must have at least four.
    void Code(const char* fourcc) { data.insert(data.end(), fourcc, fourcc + 4); }
    void Append(const std::vector<uint8_t>& more) { data.insert(data.end(), more.begin(), more.end()); }
    size_t Size() const { return data.size(); }
    void Patch32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }

    //! Starts a chunk (or a list, with its type); returns where its size goes.
    size_t Open(const char* code, const char* listType = nullptr)
    {
        Code(code);
        const size_t at = Size();
        U32(0);
        if (listType != nullptr)
            Code(listType);
        return at;
    }
    //! Ends the chunk opened at: its size, and the pad byte chunks keep to even lengths.
    void Close(size_t at)
    {
        // The size leaves out the code and the size field itself. A chunk opened at the start with
        // 5 bytes of data has at = 4 and ends at 13, giving 5. The pad byte added afterwards is
        // not in this size, but an enclosing list counts it because it closes later.
        Patch32(at, static_cast<uint32_t>(Size() - at - 4));
        if (Size() % 2 != 0)
            U8(0);
    }
};

uint32_t RowBytes(int width)
{
    // Rows are padded to a multiple of four bytes: a width of 3 needs 9 and takes 12.
    return (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
}

std::string ChunkCode(int stream, bool video)
{
    char code[8];
    // Picture stream 0 gives "00db", sound stream 1 gives "01wb". The remainder keeps the number
    // to two digits, so the code stays four characters long.
    std::snprintf(code, sizeof code, "%02u%s", static_cast<unsigned>(stream) % 100u, video ? "db" : "wb");
    return code;
}
} // namespace

// rate / scale is the number of frames a second, for example 25 / 1 or 30000 / 1001.
int AviWriter::AddVideo(int width, int height, int rate, int scale)
{
    Stream stream;
    stream.video = true;
    stream.width = width;
    stream.height = height;
    stream.rate = rate;
    stream.scale = scale;
    streams.push_back(stream);
    return static_cast<int>(streams.size()) - 1;
}

int AviWriter::AddAudio(int rate, int channels, int bits)
{
    Stream stream;
    stream.rate = rate;
    stream.channels = channels;
    stream.bits = bits;
    streams.push_back(stream);
    return static_cast<int>(streams.size()) - 1;
}

void AviWriter::AddFrame(int index, const std::vector<uint32_t>& pixels)
{
    // An unknown index throws here, and the check below throws before anything is queued or
    // counted.
    Stream& stream = streams.at(index);
    if (!stream.video || pixels.size() != static_cast<size_t>(stream.width) * stream.height)
        throw std::invalid_argument("AviWriter::AddFrame: not a frame of this stream");
    const uint32_t rowBytes = RowBytes(stream.width);
    // Filled with zeros so that the padding at the end of each row is defined.
    Chunk chunk{index, std::vector<uint8_t>(static_cast<size_t>(rowBytes) * stream.height, 0)};
    // Device-independent pictures keep their bottom row first, each pixel blue, green, red.
    for (int y = 0; y < stream.height; ++y)
    {
        // For a height of 2 and rows of 12 bytes, the top row (y = 0) goes to offset 12 and the
        // bottom row to 0.
        uint8_t* row = chunk.data.data() + static_cast<size_t>(stream.height - 1 - y) * rowBytes;
        for (int x = 0; x < stream.width; ++x)
        {
            const uint32_t rgb = pixels[static_cast<size_t>(y) * stream.width + x];
            // The lowest byte of the pixel is blue; the highest byte is dropped.
            row[x * 3] = static_cast<uint8_t>(rgb);
            row[x * 3 + 1] = static_cast<uint8_t>(rgb >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(rgb >> 16);
        }
    }
    // Picture streams count their length in frames, sound streams in sample frames.
    stream.length += 1;
    stream.largestChunk = std::max(stream.largestChunk, static_cast<uint32_t>(chunk.data.size()));
    chunks.push_back(std::move(chunk));
}

void AviWriter::AddSolidFrame(int index, uint32_t rgb)
{
    // Read only for the size; AddFrame refuses the call if this is a sound stream.
    const Stream& stream = streams.at(index);
    AddFrame(index, std::vector<uint32_t>(static_cast<size_t>(stream.width) * stream.height, rgb));
}

void AviWriter::AddSound(int index, const std::vector<uint8_t>& bytes)
{
    Stream& stream = streams.at(index);
    // Bytes in one sample frame: 4 for 16-bit stereo. Fewer than 8 bits gives 0, which has to be
    // ruled out before the remainder is taken below.
    const size_t blockAlign = static_cast<size_t>(stream.channels) * (stream.bits / 8);
    if (stream.video || blockAlign == 0 || bytes.size() % blockAlign != 0)
        throw std::invalid_argument("AviWriter::AddSound: not whole sample frames of this stream");
    stream.length += static_cast<uint32_t>(bytes.size() / blockAlign);
    stream.largestChunk = std::max(stream.largestChunk, static_cast<uint32_t>(bytes.size()));
    chunks.push_back(Chunk{index, bytes});
}

void AviWriter::AddSamples(int index, const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    for (int16_t sample : samples)
    {
        bytes.push_back(static_cast<uint8_t>(sample));
        // Low byte first: -2 is 0xFFFE and becomes FE FF.
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(sample) >> 8));
    }
    AddSound(index, bytes);
}

std::vector<uint8_t> AviWriter::Bytes() const
{
    ::Bytes out;
    // Stays open until everything else is written, so its size covers the whole file after the
    // first 8 bytes.
    const size_t riff = out.Open("RIFF", "AVI ");

    // The main header takes its frame rate and size from the first picture stream.
    const Stream* first = nullptr;
    uint32_t largest = 0;
    for (const Stream& stream : streams)
    {
        if (stream.video && first == nullptr)
            first = &stream;
        largest = std::max(largest, stream.largestChunk);
    }
    const size_t header = out.Open("LIST", "hdrl");
    const size_t main = out.Open("avih");
    // Microseconds per frame, rounded down: 25 / 1 gives 40000, 30000 / 1001 gives 33366. The
    // product is 64-bit because a scale above 4294 would overflow 32 bits.
    out.U32(first != nullptr && first->rate > 0
                ? static_cast<uint32_t>(1000000ull * first->scale / static_cast<uint32_t>(first->rate))
                : 0);
    out.U32(0); // maximum bytes a second
    out.U32(0); // padding granularity
    out.U32(kHasIndex);
    out.U32(first != nullptr ? first->length : 0);
    out.U32(0); // initial frames
    out.U32(static_cast<uint32_t>(streams.size()));
    out.U32(largest);
    out.U32(first != nullptr ? static_cast<uint32_t>(first->width) : 0);
    out.U32(first != nullptr ? static_cast<uint32_t>(first->height) : 0);
    for (int i = 0; i < 4; ++i)
        out.U32(0);
    out.Close(main);

    for (const Stream& stream : streams)
    {
        const size_t list = out.Open("LIST", "strl");
        const size_t head = out.Open("strh");
        const uint32_t blockAlign = static_cast<uint32_t>(stream.channels * (stream.bits / 8));
        out.Code(stream.video ? "vids" : "auds");
        // Sound has no handler code; the four zero bytes are copied as they are, since Code does
        // not stop at a terminator.
        out.Code(stream.video ? "DIB " : "\0\0\0\0");
        out.U32(0); // flags
        out.U16(0); // priority
        out.U16(0); // language
        out.U32(0); // initial frames
        if (stream.video)
        {
            // Scale and rate are stored as given, which keeps the exact frame rate that the main
            // header has to round.
            out.U32(static_cast<uint32_t>(stream.scale));
            out.U32(static_cast<uint32_t>(stream.rate));
        }
        else
        {
            // Sound counts in sample frames: one block a sample, the rate in bytes.
            out.U32(blockAlign);
            // Dividing rate by scale gives back the sample rate: 44100 Hz 16-bit stereo stores
            // 176400 over 4.
            out.U32(static_cast<uint32_t>(stream.rate) * blockAlign);
        }
        out.U32(0); // start
        out.U32(stream.length);
        out.U32(stream.largestChunk);
        out.U32(0xFFFFFFFFu); // quality
        // Zero marks samples that are stored one to a chunk, as pictures are; sound gives the
        // block size so that a chunk can hold many.
        out.U32(stream.video ? 0 : blockAlign);
        // The picture rectangle as left, top, right and bottom, 16 bits each.
        out.U16(0);
        out.U16(0);
        out.U16(static_cast<uint16_t>(stream.width));
        out.U16(static_cast<uint16_t>(stream.height));
        out.Close(head);

        const size_t format = out.Open("strf");
        if (stream.video)
        {
            // The length of this picture header, counting this field and the four zero values at
            // its end.
            out.U32(40);
            out.U32(static_cast<uint32_t>(stream.width));
            out.U32(static_cast<uint32_t>(stream.height)); // positive: bottom row first
            out.U16(1);
            out.U16(24);
            out.U32(0); // uncompressed
            out.U32(RowBytes(stream.width) * static_cast<uint32_t>(stream.height));
            for (int i = 0; i < 4; ++i)
                out.U32(0);
        }
        else
        {
            out.U16(1); // PCM
            out.U16(static_cast<uint16_t>(stream.channels));
            out.U32(static_cast<uint32_t>(stream.rate));
            out.U32(static_cast<uint32_t>(stream.rate) * blockAlign);
            out.U16(static_cast<uint16_t>(blockAlign));
            out.U16(static_cast<uint16_t>(stream.bits));
        }
        out.Close(format);
        out.Close(list);
    }
    // Closed only after the stream lists, because they are nested in the header list.
    out.Close(header);

    const size_t movie = out.Open("LIST", "movi");
    // Index offsets count from the list type "movi".
    const size_t movieCode = movie + 4;
    struct Entry
    {
        std::string code;
        uint32_t offset, size;
    };
    std::vector<Entry> index;
    for (const Chunk& chunk : chunks)
    {
        const std::string code = ChunkCode(chunk.stream, streams[chunk.stream].video);
        // Recorded before Open so that the offset points at the chunk's code. The size is that of
        // the data without the pad byte.
        index.push_back(
            {code, static_cast<uint32_t>(out.Size() - movieCode), static_cast<uint32_t>(chunk.data.size())});
        const size_t at = out.Open(code.c_str());
        out.Append(chunk.data);
        out.Close(at);
    }
    out.Close(movie);

    const size_t table = out.Open("idx1");
    for (const Entry& entry : index)
    {
        out.Code(entry.code.c_str());
        // Each picture is stored whole and needs no earlier one, so every entry is marked as a key
        // frame.
        out.U32(kKeyFrame);
        out.U32(entry.offset);
        out.U32(entry.size);
    }
    out.Close(table);
    out.Close(riff);
    // data is a member of a local object, so without the move it would be copied.
    return std::move(out.data);
}

bool AviWriter::Save(const std::string& path, std::string& error) const
{
    const std::vector<uint8_t> bytes = Bytes();
    const std::string temporary = path + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
    {
        error = "Can't create " + temporary;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closed in its own statement so that the file is released even after a short write; a failed
    // flush counts as an error as well.
    const bool closed = std::fclose(file) == 0;
    std::error_code failed;
    if (written && closed)
        std::filesystem::rename(temporary, path, failed);
    if (!written || !closed || failed)
    {
        // Reusing failed here is harmless to the result: the condition has already been evaluated,
        // and whether the removal works is ignored.
        std::filesystem::remove(temporary, failed);
        error = "Can't write " + path;
        return false;
    }
    return true;
}
