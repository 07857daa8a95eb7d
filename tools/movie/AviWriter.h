#pragma once

#include <cstdint>
#include <string>
#include <vector>

//! Builds a RIFF AVI movie in memory: any number of picture streams of uncompressed 24-bit
//! frames and sound streams of PCM, their chunks kept in the order they are added, with the
//! index after them.
class AviWriter
{
public:
    //! A picture stream of frames of the size, rate / scale frames a second; its number.
    int AddVideo(int width, int height, int rate, int scale = 1);
    //! A sound stream of PCM samples (8 or 16 bits); its number.
    int AddAudio(int rate, int channels, int bits = 16);
    //! One frame of the picture stream: 0xRRGGBB pixels, rows top first, width x height.
    void AddFrame(int stream, const std::vector<uint32_t>& pixels);
    //! A frame of one colour.
    void AddSolidFrame(int stream, uint32_t rgb);
    //! Sound of the stream: whole sample frames, as the file stores them.
    void AddSound(int stream, const std::vector<uint8_t>& bytes);
    //! 16-bit samples, interleaved by channel.
    void AddSamples(int stream, const std::vector<int16_t>& samples);

    //! The whole file.
    std::vector<uint8_t> Bytes() const;
    //! Writes the file; an existing one is replaced only once the new one is complete. False,
    //! with why in error, when it cannot be written.
    bool Save(const std::string& path, std::string& error) const;

private:
    struct Stream
    {
        bool video = false;
        int width = 0, height = 0, rate = 0, scale = 1;
        int channels = 0, bits = 0;
        //! Frames, or sample frames, written so far; the largest chunk.
        uint32_t length = 0;
        uint32_t largestChunk = 0;
    };
    struct Chunk
    {
        int stream = 0;
        std::vector<uint8_t> data;
    };

    std::vector<Stream> streams;
    std::vector<Chunk> chunks;
};
