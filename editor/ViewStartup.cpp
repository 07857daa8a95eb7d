// The view's creation, which starts the engine, and its destruction, which ends it.
#include "Viewunit.h"

#include "Configunit.h"
#include "EditorApplication.h"
#include "EditorMessageBox.h"
#include "EmptyWorld.h"
#include "Mapunit.h"
#include "SoundProviderChoice.h"
#include "ViewSize.h"
#include "ViewSwitches.h"
#include "Waitunit.h"

#include "core/TeskError.h"
#include "driver/qDevice.h"
#include "model/TeskFile.h"
#include "qFrame/qCamera.h"
#include "qFrame/qFrame.h"
#include "render/RendererDriver.h"
#include "render/qSprite3D.h"
#include "sound/SoundSystem.h"

#include <QCoreApplication>

#include <string>
#include <vector>

namespace
{
constexpr int kEmptyWorldSize = 128;
constexpr const char* kEmptyWorldMap = "EdData/area.mpb";
constexpr int kBrushBlendPreset = 13;
} // namespace

// Reports the error and asks the application to end, but returns normally, so callers must return
// themselves straight afterwards. The waiting window is hidden before the message box opens, and a
// null text is shown as an empty one.
void TViewForm::Fail(const char* text)
{
    WaitForm->HideWaiting();
    ShowMessageBox(MainForm, text ? text : "", "Error");
    Application->Terminate();
}

// FormPaint calls this on every allowed paint, so it returns early when nothing has changed. The
// minimum and maximum are compared too, since a fixed size means that all three are equal. A
// configured width of 0 becomes 1, and 10000 becomes 8192.
void TViewForm::ApplyConfiguredSize()
{
    const EditorConfig& config = ConfigForm->config;
    QSize size(BoundedViewSide(config.width), BoundedViewSide(config.height));
    if (this->size() == size && minimumSize() == size && maximumSize() == size)
        return;
    setFixedSize(size);
    if (QWidget* frame = parentWidget())
        frame->adjustSize();
}

// Builds the view in order of dependence: driver, window, device, sound, frame tree, camera,
// terrain, map, sprites. A failed step returns early and leaves started false, so no frame is
// drawn, and FormDestroy has to cope with whatever was made up to then.
void TViewForm::FormCreate()
{
    QWidget* frame = parentWidget();
    frame->move(1, 1);

    try
    {
        LoadRendererDriver(Application->DriverPath().c_str(), &device);
    }
    catch (const TeskError& error)
    {
        Fail(error.what());
        return;
    }

    ApplyConfiguredSize();
    // The native window must exist, mapped, before the device is made on it.
    if (!MainForm->isVisible())
        MainForm->showMaximized();
    frame->show();
    // Paint events may be delivered here, before the device is ready. FramesAllowed turns them
    // away because started is still false.
    QCoreApplication::processEvents();
    if (device->Init(static_cast<WindowHandle>(winId()), -1) < 0)
    {
        Fail(device->GetErrorString());
        return;
    }
    device->Start();

    soundSystem = new SoundSystem();
    if (soundSystem->Create(1, 16, 22050, ".\\Miles") < 0)
    {
        Fail(soundSystem->lastError);
        return;
    }
    soundSystem->Init3D();
    std::vector<std::string> names;
    for (int i = 0; i < soundSystem->providerCount; ++i)
    {
        // An entry is added even for a provider without a name, so that a position in names stays
        // equal to the provider's number.
        const char* name = "";
        soundSystem->Get3DProviderAttribute(i, "Name", &name);
        names.push_back(name ? name : "");
    }
    soundSystem->Open3DProvider(ChooseSoundProvider(names, [this]() { return soundSystem->GetBest3DProvider(); }));
    soundSystem->SetMasterVolume(100);

    WaitForm->ShowWaiting("Loading Map...");

    rootFrame = new qFrame();
    previewVisual.SetParent(rootFrame);
    camera = new qCamera(device);
    camera->SetParent(rootFrame);
    camera->SetNearClip(1.0f);
    SharedTextureDir = "../SharedTex/";
    CreateTerrain();
    // This hands out the sound system and the address of the camera's position, so both must
    // already exist.
    SetPropertyGlobals();

    if (!MainForm->LoadMap(ConfigForm->config.startMap, false))
    {
        // A terrain that failed to build has been reported and the editor is ending.
        if (Application->Terminated())
            return;
        ShowMessageBox(MainForm, "Can't load map file, creating empty world", "Error loading map");
        // This only fills the map document; LoadTerrain then builds the terrain from it, so the
        // two calls cannot change places.
        CreateEmptyWorld(kEmptyWorldSize);
        try
        {
            LoadTerrain();
        }
        catch (const TeskError& error)
        {
            Fail(error.what());
            return;
        }
        ConfigForm->config.SetStartMap(kEmptyWorldMap);
        // Save then refuses the empty world instead of writing it over the map that did
        // not load.
        MainForm->currentMap = kEmptyWorldMap;
    }

    try
    {
        LoadCursorSprites();
    }
    catch (const TeskError& error)
    {
        Fail(error.what());
        return;
    }

    AttachTerrain();
    WaitForm->HideWaiting();
    // The handlers act on the terrain and its sky, so this comes after the map has been loaded.
    RestoreViewSwitches();
    Application->SetOnIdle([this](bool& done) { IdleTick(done); });
    // Set last, because from here on paint events and idle ticks render frames that use everything
    // made above.
    started = true;
}

// Each sprite is stored in its member before its image is loaded, so FormDestroy still deletes it
// if the loading throws.
void TViewForm::LoadCursorSprites()
{
    brushSprite = new qSprite3D();
    brushSprite->LoadSprite(device, "EdData/circle.tga");
    vertexSprite = new qSprite3D();
    vertexSprite->LoadSprite(device, "EdData/circleb.tga");
    for (qSprite3D* sprite : {brushSprite, vertexSprite})
    {
        sprite->material->SetBlendPreset(kBrushBlendPreset);
        sprite->billboard = 0;
    }
}

// Replays the saved switches through the menu handlers, so the check, the saved integer and the
// engine are set just as by a click. The handlers toggle, so a second call would turn the same
// switches off again. The list is complete before the first handler runs, so their writes to the
// saved integers do not disturb it.
void TViewForm::RestoreViewSwitches()
{
    for (ViewSwitch command : SavedViewSwitches(ConfigForm->config.saved))
    {
        switch (command)
        {
        case ViewSwitch::TerrainWireframe:
            MainForm->TerrainWireframe1Click();
            break;
        case ViewSwitch::HideObjects:
            MainForm->HideObjects1Click();
            break;
        case ViewSwitch::ShowInvisibleObjects:
            MainForm->ShowInvisibleObjects1Click();
            break;
        case ViewSwitch::HideFog:
            MainForm->HideFog1Click();
            break;
        case ViewSwitch::HideTerrain:
            MainForm->HideTerrain1Click();
            break;
        case ViewSwitch::HideWater:
            MainForm->HideWater1Click();
            break;
        case ViewSwitch::Day:
            MainForm->Day1Click();
            break;
        case ViewSwitch::Night:
            MainForm->Night1Click();
            break;
        case ViewSwitch::DawnDusk:
            MainForm->DawnDusk1Click();
            break;
        case ViewSwitch::DayWeather:
            MainForm->DayWeather1Click();
            break;
        case ViewSwitch::NightWeather:
            MainForm->NightWeather1Click();
            break;
        case ViewSwitch::HideEntireSky:
            MainForm->HideEntireSky1Click();
            break;
        case ViewSwitch::HideClouds:
            MainForm->HideClouds1Click();
            break;
        case ViewSwitch::HideSkyImage:
            MainForm->HideSkyImage1Click();
            break;
        case ViewSwitch::HideStars:
            MainForm->HideStars1Click();
            break;
        case ViewSwitch::HideTerrainLighting:
            MainForm->HideTerrainLighting1Click();
            break;
        case ViewSwitch::ObjectWireframe:
            MainForm->ObjectWireframe1Click();
            break;
        }
    }
}

// Takes the view apart, also after a start-up that stopped halfway: deleting a null pointer does
// nothing, and the device is tested first. Frames are stopped before anything is deleted, because
// the idle handler captured this view and would otherwise render with missing parts.
void TViewForm::FormDestroy()
{
    started = false;
    if (Application)
        Application->SetOnIdle(nullptr);
    // The mesh belongs to the object library.
    previewVisual.mesh = nullptr;
    ClearVertexSelection();
    delete vertexSprite;
    vertexSprite = nullptr;
    delete brushSprite;
    brushSprite = nullptr;
    delete camera;
    camera = nullptr;
    DeleteTerrain();
    // The terrain was loaded from this document, so the document is emptied only after the terrain
    // is gone.
    mapDocument.Reset(true);
    AreaFile::FreeInstancePool();
    delete rootFrame;
    rootFrame = nullptr;
    delete soundSystem;
    soundSystem = nullptr;
    // The device goes last because the sprites, camera and terrain were set up with it. It is null
    // if the driver never loaded.
    if (device)
    {
        device->Shutdown();
        try
        {
            UnloadRendererDriver(&device);
        }
        catch (const TeskError& error)
        {
            // The error is shown and goes no further, since this runs inside the view's
            // destructor, where an escaping exception would end the program.
            ShowMessageBox(nullptr, error.what(), "Error");
        }
        device = nullptr;
    }
}

void TViewForm::CreateEmptyWorld(int size)
{
    MakeEmptyWorld(mapDocument, size);
    if (camera)
    {
        // The camera keeps its place apart from this small step in x, while its height is set
        // outright to 130.
        camera->position.x += 0.0001f;
        camera->position.y = 130.0f;
    }
}
