// The Move page: the camera's movement modes, its position, Jump To and the home view.
#include "Mapunit.h"

#include "CameraControl.h"
#include "Viewunit.h"

#include "core/RayHit.h"
#include "qFrame/qCamera.h"
#include "terrain/qTerrain.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <numbers>

namespace
{
// Height above the traced ground at which the top view puts the camera: over ground at 40 it
// stands at 290.
constexpr float kTopViewHeight = 250.0f;
} // namespace

// Every widget has the page as parent, so deleting the page deletes them all. Sharing that parent
// also makes the three radio buttons exclude one another. They are wired to clicked, which
// setChecked does not emit, so checking Walking here runs no handler.
QWidget* TMainForm::BuildMovePage()
{
    auto* page = new QWidget();
    auto* layout = new QGridLayout(page);
    WalkRButton = new QRadioButton("Walking", page);
    FlyRButton = new QRadioButton("Flying", page);
    TopRButton = new QRadioButton("Top View", page);
    WalkRButton->setChecked(true);
    connect(WalkRButton, &QRadioButton::clicked, this, &TMainForm::WalkRButtonClick);
    connect(FlyRButton, &QRadioButton::clicked, this, &TMainForm::FlyRButtonClick);
    connect(TopRButton, &QRadioButton::clicked, this, &TMainForm::TopRButtonClick);
    layout->addWidget(WalkRButton, 0, 0, 1, 2);
    layout->addWidget(FlyRButton, 1, 0, 1, 2);
    layout->addWidget(TopRButton, 2, 0, 1, 2);
    PosX = new QLabel(page);
    PosY = new QLabel(page);
    PosZ = new QLabel(page);
    JumpXEdit = new QLineEdit(page);
    JumpYEdit = new QLineEdit(page);
    JumpZEdit = new QLineEdit(page);
    const char* axes[] = {"X:", "Y:", "Z:"};
    QLabel* positions[] = {PosX, PosY, PosZ};
    QLineEdit* jumps[] = {JumpXEdit, JumpYEdit, JumpZEdit};
    // Rows 3 to 5 show the position and rows 6 to 8 take the jump target: i = 1 puts PosY in row 4
    // and JumpYEdit in row 7.
    for (int i = 0; i < 3; ++i)
    {
        layout->addWidget(new QLabel(axes[i], page), 3 + i, 0);
        layout->addWidget(positions[i], 3 + i, 1);
        layout->addWidget(new QLabel(axes[i], page), 6 + i, 0);
        layout->addWidget(jumps[i], 6 + i, 1);
    }
    Button1 = new QPushButton("Jump To...", page);
    Button3 = new QPushButton("Set Home", page);
    Button2 = new QPushButton("Return Home", page);
    connect(Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TMainForm::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TMainForm::Button2Click);
    layout->addWidget(Button1, 9, 0, 1, 2);
    layout->addWidget(Button3, 10, 0, 1, 2);
    layout->addWidget(Button2, 11, 0, 1, 2);
    // The empty row 12 takes up spare height, which keeps the rows above it together at the top.
    layout->setRowStretch(12, 1);
    return page;
}

void TMainForm::Button1Click()
{
    qCamera* camera = ViewForm->camera;
    // What is no number reads as 0, "nan" and "inf" too, so the camera stays where frames
    // can move it.
    float y = ReadCoordinate(JumpYEdit->text().toStdString());
    // The position must be set before the trace below, which starts from it; the height is then
    // settled from the typed y and the ground found there.
    camera->position =
        Vector3(ReadCoordinate(JumpXEdit->text().toStdString()), y, ReadCoordinate(JumpZEdit->text().toStdString()));
    ViewForm->viewChanged = 1;
    float ground = ViewForm->terrain->TraceGround(camera->position, nullptr, nullptr);
    camera->position.y = JumpHeight(y, ground);
}

// The home view lives in the document's start array as x, y, z, pitch and yaw, in that order. Only
// the document in memory changes here.
void TMainForm::Button3Click()
{
    AreaFile& document = ViewForm->mapDocument;
    const Vector3& at = ViewForm->camera->position;
    document.start[0] = at.x;
    document.start[1] = at.y;
    document.start[2] = at.z;
    document.start[3] = ViewForm->pitch;
    document.start[4] = ViewForm->yaw;
}

void TMainForm::Button2Click()
{
    ViewForm->ReturnToHomeView();
    ViewForm->viewChanged = 1;
}

void TMainForm::TopRButtonClick()
{
    qCamera* camera = ViewForm->camera;
    float ground = ViewForm->terrain->TraceGround(camera->position, nullptr, nullptr);
    // A trace that finds no ground gives kNoHit; the camera then keeps its height and only its
    // angles change.
    if (ground < kNoHit)
        camera->position.y = ground + kTopViewHeight;
    // The angles have to be kept before they are overwritten below, since WalkRButtonClick puts
    // them back.
    savedPitch = ViewForm->pitch;
    savedYaw = ViewForm->yaw;
    ViewForm->pitch = std::numbers::pi_v<float> / 2.0f;
    ViewForm->yaw = 0.0f;
    topView = true;
    ViewForm->viewChanged = 1;
}

// Leaves the top view. The saved angles are restored only while topView is set, so switching
// between walking and flying does not turn the camera. The height set by the top view is not
// undone.
void TMainForm::WalkRButtonClick()
{
    if (topView)
    {
        ViewForm->pitch = savedPitch;
        ViewForm->yaw = savedYaw;
    }
    topView = false;
}

void TMainForm::FlyRButtonClick()
{
    // Leaving the top view is the same for flying as for walking.
    WalkRButtonClick();
}
