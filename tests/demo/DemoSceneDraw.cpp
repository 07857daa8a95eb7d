// Drawing the demo scene as the editor's view draws a frame.
#include "DemoScene.h"

#include "qFrame/qCamera.h"
#include "sound/SoundSystem.h"
#include "terrain/qTerrain.h"

void DemoScene::Draw(float seconds)
{
    // Fog is off unless the section shown starts it before 1.0, so a section without fog doesn't
    // inherit it from the frame before.
    Device()->SetFogEnable(false);
    if (area.fogStart[terrain->section] < 1.0f)
        Device()->SetFogEnable(true);
    rootFrame->UpdateTree(seconds);
    // Read after UpdateTree, so the listener stands where this frame is drawn. Row 3 is the
    // position, row 2 forward and row 1 up.
    const Matrix4& eye = camera->world;
    sound->SetListenerPosition(eye.at(3, 0), eye.at(3, 1), eye.at(3, 2));
    sound->SetListenerOrientation(eye.at(2, 0), eye.at(2, 1), eye.at(2, 2), eye.at(1, 0), eye.at(1, 1), eye.at(1, 2));
    Device()->BeginScene(1);
    terrain->BuildVisibleSet();
    terrain->RenderObjects();
    terrain->RenderTerrain();
    Device()->FlushScene();
}

Frame DemoScene::Render(float seconds)
{
    Draw(seconds);
    return harness.Present();
}
