/*
 * Feeds wave files built in memory by MakeWav to ReadWav and checks the samples or the error text
 * that come back, then checks MixToMono on samples written by hand. The parameterised cases
 * compare the decoded samples with a sine recomputed from the same layout. The failure cases each
 * damage a fresh file with a lambda and look for a fragment of the message. Patch16 and Patch32
 * overwrite header fields in place, so their offsets hold only while the chunks before them keep
 * their sizes.
 */
#include "SoundFixtures.h"

#include "platform/audio/WavReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{

struct GoodCase
{
    const char* what;
    WavLayout layout;
};

class WavReaderGood : public testing::TestWithParam<GoodCase>
{
};

// Every encoding the reader takes comes out as the same tone in 16 bits.
TEST_P(WavReaderGood, DecodesToSixteenBits)
{
    const WavLayout& layout = GetParam().layout;
    std::vector<uint8_t> file = MakeWav(layout);
    audio::PcmData pcm;
    std::string error;
    ASSERT_TRUE(audio::ReadWav(file.data(), file.size(), pcm, error)) << error;
    EXPECT_EQ(pcm.rate, static_cast<int>(layout.rate));
    EXPECT_EQ(pcm.channels, layout.channels);
    // Counts a frame as stored in the file, not as decoded: stereo float64 gives 2 * 64 / 8 = 16
    // bytes.
    EXPECT_EQ(pcm.sourceFrameBytes, layout.channels * layout.bits / 8);
    // Fatal on a mismatch, because the loop below indexes the samples by the layout's frame count.
    ASSERT_EQ(pcm.Frames(), layout.frames);
    // 8-bit samples carry only the top byte.
    int tolerance = layout.bits == 8 ? 300 : 2;
    // Of 300 frames this checks 9, from 0 in steps of 37 up to 296. One 8-bit step is 256 in
    // 16-bit units, so a tolerance of 300 admits little more than one step.
    for (uint32_t i = 0; i < layout.frames; i += 37)
    {
        double expected = layout.level * 32767.0 * std::sin(2.0 * M_PI * 440.0 * i / layout.rate);
        for (int c = 0; c < layout.channels; ++c)
            EXPECT_NEAR(pcm.samples[i * layout.channels + c], expected, tolerance) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, WavReaderGood,
    testing::Values(GoodCase{"pcm8", {1, 1, 22050, 8, 301}}, GoodCase{"pcm16 stereo", {1, 2, 44100, 16, 300}},
                    GoodCase{"pcm24", {1, 1, 11025, 24, 300}}, GoodCase{"pcm32", {1, 2, 22050, 32, 300}},
                    GoodCase{"float32", {3, 1, 22050, 32, 300}}, GoodCase{"float64", {3, 2, 8000, 64, 300}},
                    GoodCase{"extensible pcm16", {1, 2, 22050, 16, 300, true}},
                    GoodCase{"extensible float32", {3, 1, 48000, 32, 300, true}}),
    [](const testing::TestParamInfo<GoodCase>& info)
    {
        // GoogleTest accepts only letters, digits and underscores here, so "pcm16 stereo" becomes
        // "pcm16_stereo". Names must stay distinct after the replacement.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// Writes the low byte first, so 14 becomes 0E 00 00 00. The index is not checked: at + 4 must lie
// within the vector.
void Patch32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void Patch16(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Offsets in a plain MakeWav file: fmt chunk at 12, its body at 20, data chunk at 36.
struct BadCase
{
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* message;
};

TEST(WavReader, BrokenFilesGiveAnErrorNotACrash)
{
    // The data size 0xFFFFFFF0 added to the body's start at 44 would wrap to 28 in 32 bits and
    // seem to fit. The short format loses its two bytes of bit depth and its size drops from 16 to
    // 14, so the data chunk still follows it directly.
    const BadCase cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "not a RIFF WAVE"},
        {"other RIFF", [](auto& b) { b[8] = 'A'; }, "not a RIFF WAVE"},
        {"cut inside the data", [](auto& b) { b.resize(b.size() - 10); }, "truncated"},
        {"cut inside the format", [](auto& b) { b.resize(30); }, "truncated"},
        {"data size past the end", [](auto& b) { Patch32(b, 40, 0xFFFFFFF0u); }, "truncated"},
        {"format size past the end", [](auto& b) { Patch32(b, 16, 0x7FFFFFFFu); }, "truncated"},
        {"no data chunk", [](auto& b) { b.resize(36); }, "no data chunk"},
        {"no format chunk", [](auto& b) { b[12] = 'x'; }, "no format chunk"},
        {"short format",
         [](auto& b)
         {
             b.erase(b.begin() + 34, b.begin() + 36);
             Patch32(b, 16, 14);
         },
         "format chunk is too short"},
        {"compressed", [](auto& b) { Patch16(b, 20, 2); }, "not supported"},
        {"no channels", [](auto& b) { Patch16(b, 22, 0); }, "channels"},
        {"six channels", [](auto& b) { Patch16(b, 22, 6); }, "channels"},
        {"12 bits", [](auto& b) { Patch16(b, 34, 12); }, "bits"},
        {"zero rate", [](auto& b) { Patch32(b, 24, 0); }, "rate"},
        {"block alignment", [](auto& b) { Patch16(b, 32, 3); }, "block alignment"},
    };
    for (const BadCase& c : cases)
    {
        std::vector<uint8_t> bytes = MakeWav(WavLayout{});
        c.damage(bytes);
        audio::PcmData pcm;
        std::string error;
        EXPECT_FALSE(audio::ReadWav(bytes.data(), bytes.size(), pcm, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(WavReader, SkipsUnknownChunksAndTheirPadding)
{
    std::vector<uint8_t> plain = MakeWav(WavLayout{1, 1, 22050, 16, 10});
    // An odd-sized chunk (with its pad byte) between the format and the data.
    std::vector<uint8_t> bytes(plain.begin(), plain.begin() + 36);
    // The size field says 3 and leaves out the pad byte, so the chunk takes 8 + 3 + 1 = 12 bytes.
    // Without skipping the pad, a reader would look for the data header one byte early.
    const uint8_t extra[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    bytes.insert(bytes.end(), extra, extra + sizeof extra);
    bytes.insert(bytes.end(), plain.begin() + 36, plain.end());
    // The RIFF size excludes the first 8 bytes: 64 + 12 - 8 = 68.
    Patch32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
    audio::PcmData pcm;
    std::string error;
    ASSERT_TRUE(audio::ReadWav(bytes.data(), bytes.size(), pcm, error)) << error;
    EXPECT_EQ(pcm.Frames(), 10u);
}

TEST(WavReader, StereoFoldsToMonoAsTheMean)
{
    audio::PcmData stereo;
    stereo.rate = 100;
    stereo.channels = 2;
    // The second pair sums to -65536, which needs more than 16 bits. The third sums to -1, and its
    // half rounds towards zero, not down to -1.
    stereo.samples = {1000, 3000, -32768, -32768, 32767, -32768};
    audio::PcmData mono = audio::MixToMono(stereo);
    EXPECT_EQ(mono.channels, 1);
    EXPECT_EQ(mono.rate, 100);
    EXPECT_EQ(mono.samples, (std::vector<int16_t>{2000, -32768, 0}));
}

} // namespace
