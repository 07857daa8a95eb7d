#pragma once

//! Shows the text in a modal message box titled "Error" with an OK button and returns when it
//! is closed; the text also goes to the standard error stream, which is all there is when no
//! display can show the box.
void ShowErrorBox(const char* text);
