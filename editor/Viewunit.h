#pragma once

#include "VertexSelection.h"

#include "core/Matrix3.h"
#include "driver/qMaterial.h"
#include "model/qVisual.h"
#include "terrain/AreaFile.h"
#include "terrain/TerrainRayHit.h"

#include <QWidget>

#include <cstdint>

class SoundSystem;
class qCamera;
class qDevice;
class qFrame;
class qSprite3D;
class qTerrain;
class qTerrainObject;

//! The 3D view, a child window of the main window on whose own native window the renderer
//! device draws. Its creation starts the engine (driver and device, sound system, scene,
//! camera, terrain, start map, cursor sprites) and installs the idle handler that renders
//! a frame at a time; its destruction takes everything down again. It owns the engine
//! objects the other windows use. Its work is split by concern: start-up and shutdown in
//! ViewStartup.cpp, the frame loop and camera in ViewFrame.cpp, the editing modes in
//! ViewEditing.cpp, their overlays in ViewOverlays.cpp and its calls into the terrain in
//! Viewterrain.cpp.
class TViewForm : public QWidget
{
public:
    TViewForm();
    ~TViewForm() override;

    //! Starts the engine; a failure to start is shown and ends the editor.
    void FormCreate();
    //! Releases what FormCreate made, the last made first.
    void FormDestroy();
    //! Sizes the view to the configured size again and renders a frame.
    void FormPaint();
    //! The idle handler: holds a frame to at least about 10 ms, renders one and asks to be
    //! called again.
    void IdleTick(bool& done);
    //! Renders one frame.
    void RenderFrame();
    //! The mouse at (x, y) of the view for one frame or one press: the edit mode's handler,
    //! then the right button's camera control.
    void HandleMouse(int x, int y);
    //! Puts the camera at the map's home view.
    void ReturnToHomeView();
    //! Makes the map document an empty square world of size samples a side and lifts the
    //! camera above it; the caller then builds the terrain from it.
    void CreateEmptyWorld(int size);
    //! Frees the vertex selection.
    void ClearVertexSelection();
    //! Clears the grabbed object's highlight and forgets it.
    void DeselectObject();
    //! Of the four corners of the cell a terrain hit recorded, the one nearest the hit
    //! point; ties keep the earlier of (c, r), (c + 1, r), (c + 1, r + 1), (c, r + 1).
    void SnapToCellCorner(const TerrainRayHit& hit, int32_t* column, int32_t* row) const;

    // The terrain as the map commands build and show it.
    void CreateTerrain();
    //! Builds the terrain from the map document; throws TeskError when it cannot.
    void LoadTerrain();
    void AttachTerrain();
    void UnloadTerrain();
    void DeleteTerrain();
    //! True from a LoadTerrain that completed to the next UnloadTerrain.
    bool TerrainLoaded() const { return terrainLoaded; }

    //! Events of the view; the mouse belongs to the editing modes.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void FormKeyUp(int key, Qt::KeyboardModifiers shift);
    void FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void FormMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

    //! The device draws on the native window; Qt paints nothing.
    QPaintEngine* paintEngine() const override { return nullptr; }

    //! Shows the type about to be placed; its mesh is borrowed from the object library.
    qVisual previewVisual;
    Matrix3 grabbedRotation;
    float grabbedScale = 1.0f;
    uint8_t previousLeft = 0;
    uint8_t leftHeld = 0;
    uint8_t middleHeld = 0;
    uint8_t rightHeld = 0;
    int32_t cursorCell[2] = {};
    //! The cursor cell lies under the mouse; clear when the last Tile mode pick missed.
    uint8_t cursorOnGround = 0;
    qSprite3D* brushSprite = nullptr;
    qSprite3D* vertexSprite = nullptr;
    //! The Tile mode brush's quads: dim grey, added to what lies under them.
    qMaterial brushMaterial;
    AreaFile mapDocument;
    qDevice* device = nullptr;
    qTerrain* terrain = nullptr;
    qFrame* rootFrame = nullptr;
    qCamera* camera = nullptr;
    SoundSystem* soundSystem = nullptr;
    uint8_t viewChanged = 0;
    //! 0 Move, 1 Object, 2 Tile, 3 Terrain.
    int32_t editMode = 0;
    float pitch = 0.0f;
    float yaw = 0.0f;
    //! Seconds the last frame took.
    float frameTime = 0.0f;
    qTerrainObject* grabbedObject = nullptr;
    VertexSelection* vertexSelection = nullptr;
    int32_t lastMouseX = 0;
    int32_t lastMouseY = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    //! Set once the engine has started; frames are drawn only then.
    bool started = false;
    bool terrainLoaded = false;

    //! Frames are drawn once the engine has started, while nothing holds them, until the
    //! editor ends.
    bool FramesAllowed() const;
    // The edit modes' mouse handling, each frame and on a press.
    void MoveModeMouse(int x, int y);
    //! Highlights the grabbed object and shows what it is, in whatever mode.
    void ShowGrabbedObject();
    void ObjectModeMouse(int x, int y);
    //! Moves or lifts the grabbed object as the movement sub-mode drags it.
    void MoveGrabbedObject(int x, int y);
    void TileModeMouse(int x, int y);
    void TerrainModeMouse(int x, int y);
    //! Places one object of the selected type where the mouse was released.
    void PlaceObjectAt(int x, int y);
    //! The point a placement or a move acts on under pixel (x, y): terrain only, or with
    //! "Stack Objects" objects too (but the one excluded), snapped to a cell corner with
    //! "Snap to Grid". False when the pick finds nothing.
    bool PlacementPoint(int x, int y, const qTerrainObject* excluded, Vector3* point);
    //! A grid vertex's world point.
    Vector3 VertexPoint(int32_t column, int32_t row) const;

    // The editing overlays of a frame (ViewOverlays.cpp).
    //! Tile mode: the quads of the cells the brush would paint.
    void DrawTileBrush();
    //! Object mode placing: the selected type where a click would put it, with its box.
    void DrawPlacementPreview(int x, int y);
    //! Terrain mode: the brush's markers, the height under the cursor and the selected
    //! vertices.
    void DrawTerrainMarkers(int x, int y);

    //! Shows the text in a box titled "Error" and ends the editor.
    void Fail(const char* text);
    //! Sets the client area to the configured view size.
    void ApplyConfiguredSize();
    //! Creates the two cursor sprites; throws TeskError when a picture does not load.
    void LoadCursorSprites();
    //! Calls the View menu commands of the saved switches.
    void RestoreViewSwitches();
    //! Sets the property globals: sound system and viewer position.
    void SetPropertyGlobals();
    //! The camera's rows from yaw and pitch.
    void OrientCamera();
    //! The numpad keys move the camera along its rows.
    void MoveByKeys();
    //! The walking camera rests on the floor under it.
    void FollowGround();
    //! Fog on where the map's time of day has it and the View menu allows it.
    void ApplyFog();
    //! Puts the camera back inside the map and shows where it stands.
    void ClampCamera();
    //! The warnings of too many objects in view or in one patch.
    void DrawWarnings();
    //! The statistics, the water slider and the overview marker after the frame.
    void ShowFrameResults();
};

extern TViewForm* ViewForm;
