// The movie's sound buffer on a lent silent output, whose cursor moves only as the test
// renders.
#include "AudioTestOutput.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/MovieBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Release is what lends the output: the first Open comes before it and gets null, the later ones
// come after it.
TEST(MovieBuffer, OpensOnlyOnALentOutputAndInWholeFrames)
{
    SilentOutputFixture fixture;
    audio::Output& output = *fixture.output;
    EXPECT_EQ(audio::MovieBuffer::Open(output, 22050, 2, 4000), nullptr);
    EXPECT_STREQ(audio::LastError(), "The output is not lent to a movie");
    ASSERT_TRUE(output.Release());
    struct Case
    {
        int rate, channels;
        size_t bytes, size;
    };
    // Samples are 16-bit, so a stereo frame is 4 bytes and 4002 is cut to 4000. Too few bytes for
    // one frame, three channels or a rate of 0 give no buffer, which the check below counts as
    // size 0.
    const Case cases[] = {{22050, 2, 4002, 4000}, {22050, 1, 4001, 4000}, {8000, 1, 2, 2},
                          {22050, 2, 3, 0},       {22050, 3, 4000, 0},    {0, 1, 4000, 0}};
    for (const Case& c : cases)
    {
        std::unique_ptr<audio::MovieBuffer> buffer(audio::MovieBuffer::Open(output, c.rate, c.channels, c.bytes));
        EXPECT_EQ(buffer ? buffer->Size() : 0, c.size) << c.rate << " " << c.channels << " " << c.bytes;
    }
}

TEST(MovieBuffer, TheCursorGoesRoundWithWhatHasPlayedAndStopsWhereItIs)
{
    SilentOutputFixture fixture;
    audio::Output& output = *fixture.output;
    ASSERT_TRUE(output.Release());
    // 4410 mono frames: 200 ms at the output's rate.
    std::unique_ptr<audio::MovieBuffer> buffer(audio::MovieBuffer::Open(output, 22050, 1, 8820));
    ASSERT_NE(buffer, nullptr) << audio::LastError();
    EXPECT_EQ(buffer->BlockAlign(), 2);
    std::vector<int16_t> tone(4410, 1000);
    buffer->Write(0, tone.data(), 8820);
    // Only 820 of these bytes fit between 8000 and the end at 8820.
    buffer->Write(8000, tone.data(), 8820); // cut at the end

    EXPECT_EQ(buffer->PlayCursor(), 0u);
    buffer->Play();
    EXPECT_TRUE(buffer->IsPlaying());
    // Frames to render, then the cursor in bytes, 2 per frame. After 6000 frames in all it is
    // 12000 - 8820 = 3180, and 4410 more are exactly one round, so it reads the same.
    const std::pair<int, size_t> steps[] = {{1000, 2000}, {2000, 6000}, {3000, 3180}, {4410, 3180}};
    for (auto [frames, cursor] : steps)
    {
        output.RenderSilently(frames);
        EXPECT_EQ(buffer->PlayCursor(), cursor) << frames;
    }
    buffer->Stop();
    EXPECT_FALSE(buffer->IsPlaying());
    output.RenderSilently(1000);
    EXPECT_EQ(buffer->PlayCursor(), 3180u);
    // Play goes on from there; a position set while stopped starts it elsewhere.
    buffer->Play();
    output.RenderSilently(10);
    EXPECT_EQ(buffer->PlayCursor(), 3200u);
    buffer->Stop();
    // An odd position falls back to the start of its frame, 100; 50 frames later the cursor is at
    // 200.
    buffer->SetPosition(101);
    EXPECT_EQ(buffer->PlayCursor(), 100u);
    buffer->Play();
    output.RenderSilently(50);
    EXPECT_EQ(buffer->PlayCursor(), 200u);
}

} // namespace
