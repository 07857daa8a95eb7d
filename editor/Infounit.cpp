#include "Infounit.h"

#include "Mapunit.h"

TInfoForm* InfoForm = nullptr;

TInfoForm::TInfoForm()
{
    setWindowTitle("Info");
    MainForm->AddChildWindow(this);
}
