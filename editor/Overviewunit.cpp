#include "Overviewunit.h"

#include "Mapunit.h"

TMapForm* MapForm = nullptr;

TMapForm::TMapForm()
{
    setWindowTitle("Overview Map");
    MainForm->AddChildWindow(this);
}

void TMapForm::DrawOverview() {}
