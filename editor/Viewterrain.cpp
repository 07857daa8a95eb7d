// The view's calls into the terrain and the property globals, kept together.
#include "Viewunit.h"

void TViewForm::CreateTerrain() {}

void TViewForm::SetPropertyGlobals() {}

void TViewForm::LoadTerrain() {}

void TViewForm::AttachTerrain() {}

void TViewForm::UnloadTerrain() {}

void TViewForm::DeleteTerrain() {}

void TViewForm::DrawTerrain() {}
