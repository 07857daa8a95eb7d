/*
 * Builds a dialog of five captioned value panels above an OK button, leaving the values to be
 * filled in from outside.
 */
#include "Objinfounit.h"

#include "FormControls.h"
#include "Mapunit.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

TObjInfoForm* ObjInfoForm = nullptr;

TObjInfoForm::TObjInfoForm() : QDialog(MainForm)
{
    setWindowTitle("Object Information");
    auto* layout = new QFormLayout(this);
    // Addresses of the members, so the loop can store each new panel in its field beside the
    // caption of the same index.
    QLabel** panels[] = {&Panel1, &Panel2, &Panel3, &Panel4, &Panel5};
    const char* captions[] = {
        "Object Name:", "File Name:", "Number of Triangles:", "Texture Memory Usage:", "Number Placed:"};
    for (int i = 0; i < 5; ++i)
    {
        *panels[i] = ValuePanel(this);
        layout->addRow(captions[i], *panels[i]);
    }
    Button1 = ResultButton(this, "OK", Accepted, true);
    layout->addRow(Button1);
}
