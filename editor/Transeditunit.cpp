#include "Transeditunit.h"

#include "Mapunit.h"

TTransEdit* TransEdit = nullptr;

TTransEdit::TTransEdit() : QDialog(MainForm)
{
    setWindowTitle("TransEdit");
}
