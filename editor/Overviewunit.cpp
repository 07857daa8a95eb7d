#include "Overviewunit.h"

#include "Mapunit.h"

#include <QMdiSubWindow>

TMapForm* MapForm = nullptr;

TMapForm::TMapForm()
{
    setWindowTitle("Overview Map");
    // Child windows of the main window are shown from the start.
    MainForm->AddChildWindow(this)->show();
}

void TMapForm::DrawOverview() {}

void TMapForm::MoveMarker(float, float, float) {}
