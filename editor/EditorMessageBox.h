#pragma once

#include <functional>
#include <string>

class QWidget;

//! Shows text in a modal message box with the caption and an OK button and returns when
//! it is closed. No frame is drawn while it shows.
void ShowMessageBox(QWidget* parent, const std::string& text, const std::string& caption);

//! Where message boxes go instead of the screen while set (tests record them); an empty
//! function puts them back on the screen.
using MessageBoxHook = std::function<void(const std::string& text, const std::string& caption)>;
void SetMessageBoxHook(MessageBoxHook hook);

//! Asks a yes-or-no question in a modal box; true for Yes. No frame is drawn meanwhile.
bool AskYesNo(QWidget* parent, const std::string& text, const std::string& caption);

//! Where questions go instead of the screen while set (tests answer them); an empty
//! function puts them back on the screen.
using QuestionHook = std::function<bool(const std::string& text, const std::string& caption)>;
void SetQuestionHook(QuestionHook hook);
