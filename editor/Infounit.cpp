#include "Infounit.h"

#include "CameraControl.h"
#include "Mapunit.h"

#include <QFormLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStatusBar>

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
        "FPS:", "Polys:", "Alpha Tris:", "Objects in View:", "Total Objects on Map:", "Active 3D Sounds:"};
    for (int i = 0; i < 6; ++i)
    {
        // Room for the widest figure, so the window need not grow while it counts.
        *labels[i] = new QLabel("-2147483648", this);
        (*labels[i])->setMinimumWidth((*labels[i])->sizeHint().width());
        (*labels[i])->setText("0");
        form->addRow(captions[i], *labels[i]);
    }
    // Child windows of the main window are shown from the start, as large as their captions
    // and figures need.
    QMdiSubWindow* frame = MainForm->AddChildWindow(this);
    frame->adjustSize();
    frame->show();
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

void TInfoForm::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    FormPaint();
}

void TInfoForm::FormPaint()
{
    if (positioned)
        return;
    positioned = true;
    // The child window's frame is what moves within the frame's client area.
    QWidget* panel = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (panel == nullptr)
        panel = this;
    const QRect window = MainForm->frameGeometry();
    const int statusHeight = MainForm->StatusLine && MainForm->StatusLine->isVisible() ? MainForm->StatusLine->height() : 0;
    const int screenTop = window.top() + window.height() - statusHeight - panel->height() - 5;
    // The client area's own coordinates begin below the menus and the tool bar.
    QWidget* area = panel->parentWidget();
    const int top = area ? area->mapFromGlobal(QPoint(0, screenTop)).y() : screenTop;
    panel->move(3, top);
}
