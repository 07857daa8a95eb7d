// The Tools and Help menus' commands.
#include "Mapunit.h"

// The lightmap generator is not built yet.
void TMainForm::GenerateShadows1Click() {}
// The Global Settings window is not built yet.
void TMainForm::GlobalSettings1Click() {}
// World Information is not built yet.
void TMainForm::WorldInformation1Click() {}
// The about box is not built yet.
void TMainForm::HelpAbout() {}
