// The File menu's Import and Export commands.
#include "Mapunit.h"

// Import and export are not built yet.
void TMainForm::ImportDBFromMap1Click() {}
void TMainForm::MergeObjects1Click() {}
void TMainForm::Import1Click() {}
void TMainForm::TileTGA2Click() {}
void TMainForm::WaterTGA2Click() {}
void TMainForm::q1Click() {}
void TMainForm::ExportTerrain1Click() {}
void TMainForm::TileTGA1Click() {}
void TMainForm::WaterTGA1Click() {}
void TMainForm::MAP1Click() {}
