#pragma once

class QKeyEvent;

//! The virtual-key code of a Qt key event: letters and digits as their capitals and
//! digits, numpad digits as the numpad codes, the function, editing, arrow and modifier
//! keys as theirs; -1 for a key without one.
int VirtualKeyOf(const QKeyEvent& event);
