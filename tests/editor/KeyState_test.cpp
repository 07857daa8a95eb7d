/*
 * Checks how key events become state that can be polled. VirtualKeyOf turns a Qt key event into a
 * virtual key code, and AsyncKeyState records presses and releases by such codes until Poll reads
 * them. Polling changes the state: it reports a press once and then clears that mark, so the order
 * of calls in these tests matters.
 */
#include "editor/AsyncKeyState.h"
#include "editor/KeyMapping.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace
{
constexpr uint16_t kDown = AsyncKeyState::kDown;
constexpr uint16_t kPressed = AsyncKeyState::kPressedSinceLastPoll;

TEST(KeyStateTest, PollTellsDownAndPressedSinceTheLastPoll)
{
    AsyncKeyState keys;
    const int key = vk::kNumpad0 + 8;
    EXPECT_EQ(keys.Poll(key), 0);
    keys.Press(key);
    EXPECT_EQ(keys.Poll(key), kDown | kPressed);
    // The first poll used up the pressed mark; the key is still held, so only the down bit is
    // left.
    EXPECT_EQ(keys.Poll(key), kDown);
    // A tap between two polls is still seen once.
    keys.Release(key);
    keys.Press(key);
    keys.Release(key);
    EXPECT_EQ(keys.Poll(key), kPressed);
    EXPECT_EQ(keys.Poll(key), 0);
    // Each key keeps its own bit.
    keys.Press(vk::kShift);
    EXPECT_EQ(keys.Poll(vk::kControl), 0);
    EXPECT_EQ(keys.Poll(vk::kShift), kDown | kPressed);
}

TEST(KeyStateTest, LosingTheKeyboardLetsGoOfEveryKey)
{
    AsyncKeyState keys;
    keys.Press(vk::kControl);
    keys.Press('A');
    keys.ReleaseAll();
    // Letting go clears the down bit but keeps the press that has not been polled yet.
    EXPECT_EQ(keys.Poll(vk::kControl), kPressed);
    EXPECT_EQ(keys.Poll('A'), kPressed);
    EXPECT_EQ(keys.Poll('A'), 0);
}

TEST(KeyStateTest, CodesOutsideTheTableReadAsUp)
{
    AsyncKeyState keys;
    keys.Press(-1);
    keys.Press(256);
    EXPECT_EQ(keys.Poll(-1), 0);
    EXPECT_EQ(keys.Poll(256), 0);
    // 255 is the last code in the table; it reads as up, so the presses of -1 and 256 did not end
    // up there.
    EXPECT_EQ(keys.Poll(255), 0);
}

TEST(KeyStateTest, QtKeysMapToVirtualKeys)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    // The keypad modifier separates the keypad's 8 from the digit 8, but an arrow key maps to the
    // same code with it. Keys without a mapping give -1, which Poll reads as up.
    const Case cases[] = {
        {Qt::Key_8, Qt::KeypadModifier, vk::kNumpad0 + 8},
        {Qt::Key_2, Qt::KeypadModifier | Qt::ShiftModifier, vk::kNumpad0 + 2},
        {Qt::Key_8, Qt::NoModifier, '8'},
        {Qt::Key_Up, Qt::KeypadModifier, vk::kUp},
        {Qt::Key_A, Qt::ShiftModifier, 'A'},
        {Qt::Key_Z, Qt::NoModifier, 'Z'},
        {Qt::Key_F1, Qt::NoModifier, vk::kF1},
        {Qt::Key_F3, Qt::NoModifier, vk::kF1 + 2},
        {Qt::Key_Shift, Qt::ShiftModifier, vk::kShift},
        {Qt::Key_Control, Qt::ControlModifier, vk::kControl},
        {Qt::Key_Delete, Qt::NoModifier, vk::kDelete},
        {Qt::Key_Space, Qt::NoModifier, vk::kSpace},
        {Qt::Key_Minus, Qt::KeypadModifier, vk::kSubtract},
        {Qt::Key_Minus, Qt::NoModifier, -1},
        {Qt::Key_Exclam, Qt::ShiftModifier, -1},
    };
    for (const Case& c : cases)
    {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(VirtualKeyOf(event), c.code) << "Qt key 0x" << std::hex << c.key;
    }
}
} // namespace
