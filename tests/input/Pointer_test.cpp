// The left button's pressed-since-the-last-poll bit, without a display.
#include "platform/input/Pointer.h"

#include <gtest/gtest.h>

TEST(Pointer, APressIsReportedByTheNextPollAloneHoweverOftenItCame)
{
    EXPECT_EQ(input::PollLeftButton() & 1, 0);
    input::NoteLeftButtonPress();
    input::NoteLeftButtonPress();
    EXPECT_EQ(input::PollLeftButton() & 1, 1);
    EXPECT_EQ(input::PollLeftButton() & 1, 0);
}
