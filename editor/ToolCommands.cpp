// The Tools and Help menus' commands.
#include "Mapunit.h"

#include "Aboutunit.h"
#include "EditorApplication.h"
#include "EditorMessageBox.h"
#include "Globalunit.h"
#include "Viewunit.h"
#include "Worldinfounit.h"

#include "core/TeskError.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"

void TMainForm::GlobalSettings1Click()
{
    // Not modal: the view goes on drawing while the settings change.
    GlobalForm->show();
    GlobalForm->raise();
    GlobalForm->activateWindow();
}

void TMainForm::WorldInformation1Click()
{
    AreaFile& document = ViewForm->mapDocument;
    const std::string previousTiles(FixedText(document.tilesDir));
    WorldInfoForm->exec();
    if (WorldInfoForm->tilesChanged && ViewForm->TerrainLoaded())
    {
        try
        {
            ViewForm->terrain->ReloadTiles();
        }
        catch (const TeskError& error)
        {
            ShowMessageBox(this, error.what(), "Error Reloading Tiles");
            // The tiles of the folder they came from come back, so the map and the work
            // not yet saved stay open.
            SetFixedText(document.tilesDir, previousTiles);
            try
            {
                ViewForm->terrain->ReloadTiles();
            }
            catch (const TeskError& again)
            {
                ShowMessageBox(this, again.what(), "Error Reloading Tiles");
                Application->Terminate();
            }
        }
    }
    RefreshTilePicker();
}

void TMainForm::HelpAbout()
{
    AboutBox->exec();
}
