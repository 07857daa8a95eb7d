#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Sound files and folders the sound tests make for themselves.

//! Layout of a RIFF WAVE file to write.
struct WavLayout
{
    uint16_t format = 1; // 1 integer PCM, 3 float
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    uint32_t frames = 2205;
    bool extensible = false;
    //! Amplitude of the 440 Hz tone, 0 to 1, in every channel.
    double level = 0.5;
};

//! A RIFF WAVE file holding a sine tone.
std::vector<uint8_t> MakeWav(const WavLayout& layout);

//! An MPEG-1 layer I file (mono, 32 kHz) of frames silent frames of 384 samples.
std::vector<uint8_t> MakeMpegSilence(int frames);

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::string ReadText(const std::filesystem::path& path);

//! A fresh folder for one test, made the current folder while it lives (the sound
//! system writes "sound.log" in the current folder); removed afterwards.
class CurrentScratchFolder
{
public:
    CurrentScratchFolder();
    ~CurrentScratchFolder();
    CurrentScratchFolder(const CurrentScratchFolder&) = delete;
    CurrentScratchFolder& operator=(const CurrentScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    //! Writes a file in the folder and returns its path.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::string WriteText(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path previous;
    std::filesystem::path path;
};
