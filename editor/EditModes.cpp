// The edit mode as the main window chooses it: the four mode buttons, the page tabs and
// the object keys.
#include "Mapunit.h"

#include "Viewunit.h"

#include "props/qTerrainObject.h"
#include "terrain/qTerrain.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

namespace
{
//! How far one nudge moves the grabbed object.
constexpr float kNudge = 0.05f;
} // namespace

// Keeps the page, the mode button and the view's edit mode in step. The mode indexes both tables,
// so it must be 0 to 3: mode 2 gives TilesPage and SpeedButton5.
void TMainForm::ChooseEditMode(int32_t mode)
{
    QWidget* pages[] = {MovePage, ObjectPage, TilesPage, TerrainPage};
    QAction* buttons[] = {SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6};
    PageControl1->setCurrentWidget(pages[mode]);
    buttons[mode]->setChecked(true);
    ViewForm->editMode = mode;
}

void TMainForm::ToolButton4Click()
{
    ChooseEditMode(0);
}

void TMainForm::ToolButton5Click()
{
    ChooseEditMode(1);
}

void TMainForm::ToolButton6Click()
{
    ChooseEditMode(2);
}

void TMainForm::ToolButton7Click()
{
    ChooseEditMode(3);
}

void TMainForm::PageControl1Change()
{
    ViewForm->DeselectObject();
    const int32_t page = PageControl1->currentIndex();
    // The index is -1 when there is no current tab. That, or a page after the fourth, leaves the
    // edit mode as it was, though the object is already deselected.
    if (page >= 0 && page < 4)
        ChooseEditMode(page);
}

bool TMainForm::TextBoxHasFocus() const
{
    const QWidget* focus = focusWidget();
    // A combo box takes typed text only when it is editable, so it is settled before the other
    // types. With no focus widget every cast gives null and the answer is false.
    if (const auto* box = qobject_cast<const QComboBox*>(focus))
        return box->isEditable();
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus) ||
           qobject_cast<const QTextEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus);
}

void TMainForm::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (key == vk::kShift)
    {
        // Handled before the text box test, as in FormKeyUp, so the flag follows Shift even while
        // the user is typing.
        shiftDown = true;
        return;
    }
    // Keys typed into a text box are its text: Delete there must not delete the object
    // under the mouse.
    if (TextBoxHasFocus())
        return;

    if (key >= vk::kF1 && key <= vk::kF1 + 2)
    {
        QToolButton* axes[] = {XButton, YButton, ZButton};
        void (TMainForm::*clicks[])() = {&TMainForm::XButtonClick, &TMainForm::YButtonClick, &TMainForm::ZButtonClick};
        const int axis = key - vk::kF1;
        // setChecked does not emit clicked, so the button's handler is called explicitly below.
        // F2, for example, gives axis 1 and so YButton with YButtonClick.
        axes[axis]->setChecked(!axes[axis]->isChecked());
        (this->*clicks[axis])();
        return;
    }

    qTerrainObject* object = ViewForm->grabbedObject;
    if (!object)
        return;
    if (key == vk::kDelete)
    {
        // Cleared first, so the view no longer points at the object while the terrain removes it.
        ViewForm->grabbedObject = nullptr;
        ViewForm->terrain->RemoveObject(object);
        return;
    }
    if (!(shift & Qt::ControlModifier))
        return;
    AreaInstance* at = object->instance;
    // With Control held, numpad 4 and 6 move the object along x, 2 and 8 along z, and 3 and 9 down
    // and up. Other keys reach the default and do nothing.
    switch (key - vk::kNumpad0)
    {
    case 4:
        object->SetX(at->x - kNudge);
        break;
    case 6:
        object->SetX(at->x + kNudge);
        break;
    case 2:
        object->SetZ(at->z - kNudge);
        break;
    case 8:
        object->SetZ(at->z + kNudge);
        break;
    case 3:
        at->y -= kNudge;
        break;
    case 9:
        at->y += kNudge;
        break;
    default:
        break;
    }
}

void TMainForm::FormKeyUp(int key, Qt::KeyboardModifiers)
{
    if (key == vk::kShift)
    {
        shiftDown = false;
        // Moves the remembered mouse position to the cursor, in the view's own coordinates, so a
        // later difference from it leaves out movement made while Shift was down.
        const QPoint cursor = ViewForm->mapFromGlobal(QCursor::pos());
        ViewForm->lastMouseX = cursor.x();
        ViewForm->lastMouseY = cursor.y();
        return;
    }
    // A space typed into a text box must not clear the selected vertices.
    if (key == vk::kSpace && !TextBoxHasFocus())
        ViewForm->ClearVertexSelection();
}
