#include "Globalunit.h"

#include "Mapunit.h"

TGlobalForm* GlobalForm = nullptr;

TGlobalForm::TGlobalForm() : QDialog(MainForm)
{
    setWindowTitle("Global Settings");
}

void TGlobalForm::TabControl1Change() {}
