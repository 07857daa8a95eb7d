#include "Infounit.h"

#include "Mapunit.h"

#include <QMdiSubWindow>

TInfoForm* InfoForm = nullptr;

TInfoForm::TInfoForm()
{
    setWindowTitle("Info");
    // Child windows of the main window are shown from the start.
    MainForm->AddChildWindow(this)->show();
}
