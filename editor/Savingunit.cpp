/*
 * Builds a small window with a bar from 0 to 100 and no close button; the bar is public, so its
 * value is set from outside.
 */
#include "Savingunit.h"

#include "Mapunit.h"

#include <QProgressBar>
#include <QVBoxLayout>

TSavingForm* SavingForm = nullptr;

TSavingForm::TSavingForm() : QDialog(MainForm, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle("Saving");
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setMinimumWidth(300);
    layout->addWidget(ProgressBar1);
}
