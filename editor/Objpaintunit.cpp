#include "Objpaintunit.h"

#include "Mapunit.h"

TObjPaintForm* ObjPaintForm = nullptr;

TObjPaintForm::TObjPaintForm() : QDialog(MainForm)
{
    setWindowTitle("Object Painter");
}
