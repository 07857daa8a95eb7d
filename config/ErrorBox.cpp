/*
 * Turns UTF-8 text into a critical message box and blocks until it closes.
 */
#include "ErrorBox.h"

#include <QMessageBox>

void ShowErrorBox(QWidget* parent, const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, "Error", QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok, parent);
    box.exec();
}
