#pragma once

#include <string>

class QWidget;

//! Shows text in a modal message box titled "Error" and returns when it is closed.
void ShowErrorBox(QWidget* parent, const std::string& text);
