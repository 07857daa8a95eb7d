/*
 * Translates a Qt key to a virtual-key code. Digits, letters and function keys form unbroken runs
 * and are converted by their offset; other keys are looked up in two tables, the numpad's own
 * first.
 */
#include "KeyMapping.h"

#include "AsyncKeyState.h"

#include <QKeyEvent>

namespace
{
struct KeyPair
{
    int qt;
    int virtualKey;
};

// Several Qt keys may share a code: Backtab, which Qt reports for Shift+Tab, is Tab here, and the
// numpad's Enter is Return.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, vk::kBack},  {Qt::Key_Tab, vk::kTab},       {Qt::Key_Backtab, vk::kTab},
    {Qt::Key_Return, vk::kReturn},   {Qt::Key_Enter, vk::kReturn},  {Qt::Key_Shift, vk::kShift},
    {Qt::Key_Control, vk::kControl}, {Qt::Key_Alt, vk::kMenu},      {Qt::Key_Escape, vk::kEscape},
    {Qt::Key_Space, vk::kSpace},     {Qt::Key_PageUp, vk::kPrior},  {Qt::Key_PageDown, vk::kNext},
    {Qt::Key_End, vk::kEnd},         {Qt::Key_Home, vk::kHome},     {Qt::Key_Left, vk::kLeft},
    {Qt::Key_Up, vk::kUp},           {Qt::Key_Right, vk::kRight},   {Qt::Key_Down, vk::kDown},
    {Qt::Key_Insert, vk::kInsert},   {Qt::Key_Delete, vk::kDelete},
};

// Keys that only the numpad has, with the numpad's own codes.
constexpr KeyPair kNumpadKeys[] = {
    {Qt::Key_Asterisk, vk::kMultiply}, {Qt::Key_Plus, vk::kAdd},      {Qt::Key_Minus, vk::kSubtract},
    {Qt::Key_Period, vk::kDecimal},    {Qt::Key_Comma, vk::kDecimal}, {Qt::Key_Slash, vk::kDivide},
};
} // namespace

int VirtualKeyOf(const QKeyEvent& event)
{
    int key = event.key();
    bool numpad = event.modifiers().testFlag(Qt::KeypadModifier);
    // Key_5 gives vk::kNumpad0 + 5 with the keypad modifier and '5' without it.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return numpad ? vk::kNumpad0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vk::kF1 + (key - Qt::Key_F1);
    // These need the keypad modifier: a minus from the main keys is in neither search and ends as
    // -1.
    if (numpad)
        for (const KeyPair& pair : kNumpadKeys)
            if (pair.qt == key)
                return pair.virtualKey;
    for (const KeyPair& pair : kKeys)
        if (pair.qt == key)
            return pair.virtualKey;
    return -1;
}
