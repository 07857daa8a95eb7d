/*
 * Builds the dialog that collects the shadow generator's settings and keeps them in its controls.
 * The constructor makes the controls as children of the dialog, lays them out with starting values
 * and calls FormCreate last. The two levels are free text with no validator, so whoever reads
 * BaseBox or SunBox has to convert and check them.
 */
#include "Shadunit.h"

#include "FormControls.h"
#include "Mapunit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TShadForm* ShadForm = nullptr;

TShadForm::TShadForm() : QDialog(MainForm, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle("Generate Shadows");
    auto* layout = new QFormLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    BaseBox = new QLineEdit("90", this);
    SunBox = new QLineEdit("250", this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems({"256", "128", "64", "32", "16"});
    CheckBox3 = new QCheckBox("Include Placed Lights", this);
    CheckBox2 = new QCheckBox("Blur Final Image", this);
    CheckBox2->setChecked(true);
    CheckBox1 = new QCheckBox("Output TGA", this);
    layout->addRow("Shadow Darkness Level:", BaseBox);
    layout->addRow("Sun Brightness Level:", SunBox);
    layout->addRow("Resolution:", ComboBox1);
    layout->addRow(CheckBox3);
    layout->addRow(CheckBox2);
    layout->addRow(CheckBox1);
    auto* buttons = new QHBoxLayout();
    Button1 = ResultButton(this, "OK", Accepted, true);
    Button2 = ResultButton(this, "Cancel", Rejected);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addRow(buttons);
    // Has to follow addItems: on a combo box without entries, setCurrentIndex(1) would select
    // nothing.
    FormCreate();
}

void TShadForm::FormCreate()
{
    ComboBox1->setCurrentIndex(1);
}
