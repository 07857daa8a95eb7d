// The view window itself and the events it hands to its handlers.
#include "Viewunit.h"

#include "EditorApplication.h"
#include "KeyMapping.h"
#include "Mapunit.h"

#include <QKeyEvent>
#include <QMouseEvent>

TViewForm* ViewForm = nullptr;

namespace
{
//! The Tile brush adds a dim grey to the cells it covers.
constexpr int32_t kBrushBlendPreset = 7;
constexpr ARGB kBrushColour = 0xFF333333;
} // namespace

TViewForm::TViewForm()
{
    setWindowTitle("View");
    // The device makes its context on this widget's own X window.
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    brushMaterial.SetBlendPreset(kBrushBlendPreset);
    brushMaterial.color = kBrushColour;
    MainForm->AddChildWindow(this);
    FormCreate();
}

TViewForm::~TViewForm()
{
    FormDestroy();
}

bool TViewForm::FramesAllowed() const
{
    return started && Application && !Application->Terminated() && !EditorApplication::FramesHeld();
}

void TViewForm::paintEvent(QPaintEvent*)
{
    FormPaint();
}

void TViewForm::keyPressEvent(QKeyEvent* event)
{
    FormKeyDown(VirtualKeyOf(*event), event->modifiers());
}

void TViewForm::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats as release and press pairs; it comes up only once.
    if (!event->isAutoRepeat())
        FormKeyUp(VirtualKeyOf(*event), event->modifiers());
}

void TViewForm::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    MainForm->FormKeyDown(key, shift);
}

void TViewForm::FormKeyUp(int key, Qt::KeyboardModifiers shift)
{
    MainForm->FormKeyUp(key, shift);
}

void TViewForm::mousePressEvent(QMouseEvent* event)
{
    QPoint at = event->position().toPoint();
    FormMouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TViewForm::mouseReleaseEvent(QMouseEvent* event)
{
    QPoint at = event->position().toPoint();
    FormMouseUp(event->button(), event->modifiers(), at.x(), at.y());
}
