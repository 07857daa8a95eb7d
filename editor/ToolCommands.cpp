// The Tools and Help menus' commands.
#include "Mapunit.h"

#include "Globalunit.h"

// The lightmap generator is not built yet.
void TMainForm::GenerateShadows1Click() {}
void TMainForm::GlobalSettings1Click()
{
    // Not modal: the view goes on drawing while the settings change.
    GlobalForm->show();
    GlobalForm->raise();
    GlobalForm->activateWindow();
}
// World Information is not built yet.
void TMainForm::WorldInformation1Click() {}
// The about box is not built yet.
void TMainForm::HelpAbout() {}
