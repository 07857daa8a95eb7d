#pragma once

#include <QColor>

#include <cstdint>
#include <functional>

class QWidget;

//! Runs the modal colour chooser preset with initial; true, with the choice in chosen, when
//! it is closed with OK.
bool RunColourDialog(QWidget* parent, QColor initial, QColor& chosen);

//! Where the colour chooser goes instead of the screen while set (tests answer it); an
//! empty function puts it back on the screen.
using ColourDialogHook = std::function<bool(QColor initial, QColor& chosen)>;
void SetColourDialogHook(ColourDialogHook hook);

//! The colour word 0x00BBGGRR the maps' colours are packed into, and back.
uint32_t ColourWordOf(QColor colour);
QColor ColourOfWord(uint32_t word);
