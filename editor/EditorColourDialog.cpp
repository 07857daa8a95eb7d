/*
 * Picks a colour through the installed hook or, without one, through Qt's dialog, and converts
 * colours to and from packed words.
 */
#include "EditorColourDialog.h"

#include <QColorDialog>

namespace
{
ColourDialogHook& Hook()
{
    static ColourDialogHook hook;
    return hook;
}
} // namespace

bool RunColourDialog(QWidget* parent, QColor initial, QColor& chosen)
{
    if (Hook())
        return Hook()(initial, chosen);
    const QColor picked = QColorDialog::getColor(initial, parent);
    // A cancelled dialog returns an invalid colour, and chosen then keeps what it held.
    if (!picked.isValid())
        return false;
    chosen = picked;
    return true;
}

void SetColourDialogHook(ColourDialogHook hook)
{
    Hook() = std::move(hook);
}

uint32_t ColourWordOf(QColor colour)
{
    const QColor rgb = colour.toRgb();
    // Red 255, green 128, blue 0 gives 0x000080FF.
    return static_cast<uint32_t>(rgb.red()) | static_cast<uint32_t>(rgb.green()) << 8 |
           static_cast<uint32_t>(rgb.blue()) << 16;
}

QColor ColourOfWord(uint32_t word)
{
    return QColor(static_cast<int>(word & 0xFF), static_cast<int>((word >> 8) & 0xFF),
                  static_cast<int>((word >> 16) & 0xFF));
}
