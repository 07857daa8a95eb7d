#include "Infounit.h"

#include "CameraControl.h"
#include "Mapunit.h"

#include <QFormLayout>
#include <QLabel>
#include <QMdiSubWindow>

namespace
{
void ShowFigure(QLabel* label, long long value, bool warn)
{
    label->setText(QString::number(value));
    label->setStyleSheet(warn ? "color: red" : "");
}
} // namespace

TInfoForm* InfoForm = nullptr;

TInfoForm::TInfoForm()
{
    setWindowTitle("Info");
    auto* form = new QFormLayout(this);
    QLabel** labels[] = {&FPSLabel, &PolyLabel, &AlphaTriLabel, &ObjLabel, &TObjLabel, &Sound3DLabel};
    const char* captions[] = {
        "FPS:", "Polygons:", "Alpha Triangles:", "Objects Drawn:", "Total Objects:", "3D Sounds:"};
    for (int i = 0; i < 6; ++i)
    {
        *labels[i] = new QLabel(this);
        form->addRow(captions[i], *labels[i]);
    }
    // Child windows of the main window are shown from the start.
    MainForm->AddChildWindow(this)->show();
}

void TInfoForm::ShowStatistics(int32_t fps, uint32_t polygons, int32_t alphaTriangles, int32_t objectsDrawn,
                               int32_t objectsPlaced, int32_t sounds3D)
{
    ShowFigure(FPSLabel, fps, false);
    ShowFigure(PolyLabel, polygons, polygons >= kPolygonWarning);
    ShowFigure(AlphaTriLabel, alphaTriangles, false);
    ShowFigure(ObjLabel, objectsDrawn, false);
    ShowFigure(TObjLabel, objectsPlaced, false);
    ShowFigure(Sound3DLabel, sounds3D, sounds3D >= kSound3DWarning);
}
