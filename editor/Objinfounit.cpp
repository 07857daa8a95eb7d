#include "Objinfounit.h"

#include "Mapunit.h"

TObjInfoForm* ObjInfoForm = nullptr;

TObjInfoForm::TObjInfoForm() : QDialog(MainForm)
{
    setWindowTitle("Object Information");
}
