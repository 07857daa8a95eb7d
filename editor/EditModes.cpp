// The edit mode as the main window chooses it: the four mode buttons, the page tabs and
// the object keys.
#include "Mapunit.h"

// The mode buttons and the page tabs are not built yet.
void TMainForm::ToolButton4Click() {}
void TMainForm::ToolButton5Click() {}
void TMainForm::ToolButton6Click() {}
void TMainForm::ToolButton7Click() {}
void TMainForm::PageControl1Change() {}

// The object keys are not built yet.
void TMainForm::FormKeyDown(int, Qt::KeyboardModifiers) {}
void TMainForm::FormKeyUp(int, Qt::KeyboardModifiers) {}
