// The Object page: its controls and the placement sub-modes and options. The object
// library's commands are in LibraryCommands.cpp, the bulk object tools in ObjectTools.cpp.
#include "Mapunit.h"

#include "FormControls.h"
#include "Viewunit.h"

#include "terrain/qTerrain.h"
#include "terrain/qTerrainDB.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
//! A Random Scale edit's percentage into value; a value outside 1..500 replaces the text,
//! which comes back through the edit's change handler.
void ReadPercentEdit(QLineEdit* edit, int32_t& value)
{
    // The value is stored before the text is replaced, because setText emits textChanged and so
    // runs Edit1Change or Edit2Change, and this function, again before it returns. An empty
    // replacement leaves the text alone and ends that chain.
    const ObjectEditOptions::Percent percent = ObjectEditOptions::ReadPercent(edit->text().toStdString());
    value = percent.value;
    if (!percent.replacement.empty())
        edit->setText(QString::fromStdString(percent.replacement));
}

// The button can be checked on its own. Whether checking one releases another depends on the
// caller putting it into a button group.
QToolButton* ToggleButton(const char* caption, const char* hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setCheckable(true);
    SetHint(button, hint);
    return button;
}
} // namespace

// Creates the page's controls, keeps the ones other code needs in the form's members and connects
// them to their handlers. The page is returned without a parent, so the caller must give it one;
// the controls belong to the page and go with it, which leaves the member pointers valid only as
// long as the page lives.
QWidget* TMainForm::BuildObjectPage()
{
    auto* page = new QWidget();
    auto* layout = new QVBoxLayout(page);

    layout->addWidget(new QLabel("Group", page));
    auto* group = new QHBoxLayout();
    ComboBox1 = new QComboBox(page);
    SetHint(ComboBox1, "Change the current Object group");
    Button17 = new QPushButton("Ren", page);
    Button18 = new QPushButton("Del", page);
    group->addWidget(ComboBox1, 1);
    group->addWidget(Button17);
    group->addWidget(Button18);
    layout->addLayout(group);
    // activated comes only from a choice by the user, so filling the box or setting its index from
    // code does not run ComboBox1Change.
    connect(ComboBox1, &QComboBox::activated, this, &TMainForm::ComboBox1Change);
    connect(Button17, &QPushButton::clicked, this, &TMainForm::Button17Click);
    connect(Button18, &QPushButton::clicked, this, &TMainForm::Button18Click);

    layout->addWidget(new QLabel("Objects", page));
    // Unlike the group box, the list reports currentRowChanged for changes made by code too.
    // ListBox1Click can therefore run while the list is being filled or cleared, with row -1 when
    // nothing is current.
    ListBox1 = new QListWidget(page);
    SetHint(ListBox1, "Select object");
    // The stretch of 1 gives the list the spare height of the page, while the other rows keep
    // their natural size.
    layout->addWidget(ListBox1, 1);
    // Presses and releases on the list reach ListBox1MouseDown and ListBox1MouseUp
    // through the window's event filter.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TMainForm::ListBox1Click);

    // The menu belongs to the form and not to the page, so it is not freed along with the page's
    // controls.
    PopupMenu1 = new QMenu(this);
    // Adds one menu line and connects it to a form method. The action is returned so that the form
    // can keep it in a member and reach it later.
    auto item = [this](const char* caption, void (TMainForm::*handler)())
    {
        QAction* action = PopupMenu1->addAction(caption);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    EditProperties1 = item("Edit Properties", &TMainForm::EditProperties1Click);
    Information1 = item("Information", &TMainForm::Information1Click);
    MoveToGroup1 = item("Move To Group...", &TMainForm::MoveToGroup1Click);
    RemoveFromMap1 = item("Remove From Map", &TMainForm::RemoveFromMap1Click);
    ResetHeights1 = item("Reset Heights", &TMainForm::ResetHeights1Click);
    Rename1 = item("Rename", &TMainForm::Rename1Click);
    Replace1 = item("Replace", &TMainForm::Replace1Click);
    ResetRotations1 = item("Reset Rotations", &TMainForm::ResetRotations1Click);
    ResetScales1 = item("Reset Scales", &TMainForm::ResetScales1Click);
    TrimObject1 = item("Trim Object", &TMainForm::TrimObject1Click);
    Delete1 = item("Delete", &TMainForm::Delete1Click);

    auto* modes = new QHBoxLayout();
    PlaceButton = ToggleButton("Place", "Object placement mode", page);
    MoveButton = ToggleButton("Move", "Object movement mode", page);
    RotButton = ToggleButton("Rot", "Object rotation mode", page);
    ScaleButton = ToggleButton("Scale", "Object scale mode", page);
    // A QButtonGroup is exclusive by default: checking one of the four sub-mode buttons releases
    // the others, and a click on the checked one does not release it.
    auto* subModes = new QButtonGroup(page);
    for (QToolButton* button : {PlaceButton, MoveButton, RotButton, ScaleButton})
    {
        subModes->addButton(button);
        modes->addWidget(button);
    }
    // Place is the starting sub-mode. setChecked does not emit clicked, so this does not run
    // PlaceButtonClick.
    PlaceButton->setChecked(true);
    connect(PlaceButton, &QToolButton::clicked, this, &TMainForm::PlaceButtonClick);
    connect(MoveButton, &QToolButton::clicked, this, &TMainForm::MoveButtonClick);
    connect(RotButton, &QToolButton::clicked, this, &TMainForm::RotButtonClick);
    connect(ScaleButton, &QToolButton::clicked, this, &TMainForm::ScaleButtonClick);
    layout->addLayout(modes);

    auto* axes = new QHBoxLayout();
    XButton = ToggleButton("X", "X Axis Constraint", page);
    YButton = ToggleButton("Y", "Y Axis Constraint", page);
    ZButton = ToggleButton("Z", "Z Axis Constraint", page);
    // The axis buttons are in no button group, so several can be down together, as X and Z are at
    // the start. They begin disabled to go with the Place sub-mode; ShowObjectOptions sets them
    // from objectOptions after that.
    for (QToolButton* button : {XButton, YButton, ZButton})
    {
        button->setEnabled(false);
        axes->addWidget(button);
    }
    XButton->setChecked(true);
    ZButton->setChecked(true);
    connect(XButton, &QToolButton::clicked, this, &TMainForm::XButtonClick);
    connect(YButton, &QToolButton::clicked, this, &TMainForm::YButtonClick);
    connect(ZButton, &QToolButton::clicked, this, &TMainForm::ZButtonClick);
    layout->addLayout(axes);

    auto* options = new QGridLayout();
    StackCheck = new QCheckBox("Stack Objects", page);
    SnapCheck = new QCheckBox("Snap to Grid", page);
    RandRotCheck = new QCheckBox("Random Rotate", page);
    SetHint(RandRotCheck, "Randomly rotate objects on placement");
    RandScaleCheck = new QCheckBox("Random Scale:", page);
    SetHint(RandScaleCheck, "Randomly scale objects on placement");
    // The two percentage edits start without text and are connected only further down, so building
    // the page leaves randomScaleMin and randomScaleMax alone.
    Edit1 = new QLineEdit(page);
    Edit2 = new QLineEdit(page);
    SetRotCheck = new QCheckBox("Set Rotation:", page);
    Edit3 = new QLineEdit("90", page);
    SetPosCheck = new QCheckBox("Set Position:", page);
    Edit4 = new QLineEdit("0", page);
    Edit5 = new QLineEdit("0", page);
    Edit6 = new QLineEdit("0", page);
    RandGroupCheck = new QCheckBox("Random Grp Place", page);
    // The grid has four columns: a check box that stands alone spans all of them, and row 4 holds
    // the two percentages, each edit followed by its % label.
    options->addWidget(StackCheck, 0, 0, 1, 4);
    options->addWidget(SnapCheck, 1, 0, 1, 4);
    options->addWidget(RandRotCheck, 2, 0, 1, 4);
    options->addWidget(RandScaleCheck, 3, 0, 1, 4);
    options->addWidget(Edit1, 4, 0);
    options->addWidget(new QLabel("%", page), 4, 1);
    options->addWidget(Edit2, 4, 2);
    options->addWidget(new QLabel("%", page), 4, 3);
    options->addWidget(SetRotCheck, 5, 0, 1, 2);
    options->addWidget(Edit3, 5, 2);
    options->addWidget(SetPosCheck, 6, 0, 1, 4);
    const char* axisNames[] = {"X", "Y", "Z"};
    QLineEdit* offsets[] = {Edit4, Edit5, Edit6};
    // The three offsets take rows 7 to 9, X in row 7 and Z in row 9, which is why the next check
    // box goes into row 10. Another axis would need that row moved.
    for (int i = 0; i < 3; ++i)
    {
        options->addWidget(new QLabel(axisNames[i], page), 7 + i, 0);
        options->addWidget(offsets[i], 7 + i, 2);
    }
    options->addWidget(RandGroupCheck, 10, 0, 1, 4);
    // textChanged is emitted for typing and for setText alike, which is what ReadPercentEdit
    // relies on when it replaces the text.
    connect(Edit1, &QLineEdit::textChanged, this, &TMainForm::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TMainForm::Edit2Change);
    layout->addLayout(options);

    auto* advanced = new QGroupBox("Advanced", page);
    auto* advancedLayout = new QVBoxLayout(advanced);
    Button16 = new QPushButton("Import Object", advanced);
    Button4 = new QPushButton("Reset All Heights", advanced);
    SetHint(Button4, "Reset all objects to terrain height");
    Button5 = new QPushButton("Clear All Objects", advanced);
    SetHint(Button5, "Clear all objects off the map");
    Button9 = new QPushButton("Global Place", advanced);
    SetHint(Button9, "Randomly place objects all over the map");
    Button10 = new QPushButton("Object Paint", advanced);
    SetHint(Button10, "Paint the current object onto the map directly");
    for (QPushButton* button : {Button16, Button4, Button5, Button9, Button10})
        advancedLayout->addWidget(button);
    connect(Button16, &QPushButton::clicked, this, &TMainForm::Button16Click);
    connect(Button4, &QPushButton::clicked, this, &TMainForm::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TMainForm::Button5Click);
    connect(Button9, &QPushButton::clicked, this, &TMainForm::Button9Click);
    connect(Button10, &QPushButton::clicked, this, &TMainForm::Button10Click);
    layout->addWidget(advanced);
    return page;
}

// selectedType and selectedVisual change together: either both describe the type at index or they
// are -1 and null. An index of -1, as a list without a current row gives, clears the selection.
void TMainForm::SelectObjectType(int32_t index)
{
    const qTerrain* terrain = ViewForm->terrain;
    // The limit is the terrain's own library count and not the document's, because the visual is
    // read from the terrain's array below.
    if (!terrain || !ViewForm->TerrainLoaded() || index < 0 || index >= terrain->libraryCount)
    {
        selectedType = -1;
        selectedVisual = nullptr;
        return;
    }
    selectedType = static_cast<int16_t>(index);
    selectedVisual = terrain->library[index]->GetPart();
}

// Copies the state in objectOptions to the buttons and check boxes; it has to be called after each
// change there. setChecked does not emit clicked, so the axis handlers are not run again from
// here.
void TMainForm::ShowObjectOptions()
{
    const AxisStates shown = objectOptions.Shown();
    XButton->setChecked(shown.x);
    YButton->setChecked(shown.y);
    ZButton->setChecked(shown.z);
    for (QToolButton* axis : {XButton, YButton, ZButton})
        axis->setEnabled(objectOptions.AxesEnabled());
    RandRotCheck->setEnabled(objectOptions.RandomChecksEnabled());
    RandScaleCheck->setEnabled(objectOptions.RandomChecksEnabled());
}

// objectOptions takes the new mode first, since ShowObjectOptions reads from it which axes are
// down and enabled. The view's selected object is dropped on each call, even when the mode stays
// the same.
void TMainForm::ChooseSubMode(ObjectSubMode mode)
{
    objectOptions.ChooseSubMode(mode);
    // The order must match the values of ObjectSubMode, because the mode is used as the index. A
    // new mode needs a button at its place here.
    QToolButton* buttons[] = {PlaceButton, MoveButton, RotButton, ScaleButton};
    // After a click the button is down already; this matters for a call that did not come from its
    // button.
    buttons[static_cast<int>(mode)]->setChecked(true);
    ShowObjectOptions();
    ViewForm->DeselectObject();
}

void TMainForm::PlaceButtonClick()
{
    ChooseSubMode(ObjectSubMode::Place);
}

void TMainForm::MoveButtonClick()
{
    ChooseSubMode(ObjectSubMode::Move);
}

void TMainForm::RotButtonClick()
{
    ChooseSubMode(ObjectSubMode::Rotate);
}

void TMainForm::ScaleButtonClick()
{
    ChooseSubMode(ObjectSubMode::Scale);
}

void TMainForm::XButtonClick()
{
    // A checkable button has toggled before clicked arrives, so isChecked gives the new state.
    // objectOptions has the last word on the axes, and ShowObjectOptions then sets all three
    // buttons to what it decided.
    objectOptions.ClickX(XButton->isChecked());
    ShowObjectOptions();
}

void TMainForm::YButtonClick()
{
    objectOptions.ClickY(YButton->isChecked());
    ShowObjectOptions();
}

void TMainForm::ZButtonClick()
{
    objectOptions.ClickZ(ZButton->isChecked());
    ShowObjectOptions();
}

void TMainForm::Edit1Change()
{
    // Runs on each change of the text and not only at the end: typing 150 sets the value to 1,
    // then 15, then 150.
    ReadPercentEdit(Edit1, randomScaleMin);
}

void TMainForm::Edit2Change()
{
    ReadPercentEdit(Edit2, randomScaleMax);
}
