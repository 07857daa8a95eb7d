#pragma once

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <functional>

class CandidatePlacer;
class Random;
class qTerrain;
struct PlacementOptions;

// The Object Painter's pictures apart from its window: the map background, the density
// layer painted over it and the objects Object Paint places from the layer. The layer's
// red byte holds the density (155..255) and white marks unpainted pixels, so the pictures
// are drawn without antialiasing: a blended edge would be a density nobody chose.

//! The painter's background, one pixel per height-map cell, row 0 the far edge: a cell
//! holding a STRUCTURE object (the first in the terrain's list) and its neighbours to the
//! left, above and above-left in the structure's colour; else water (32, 30, 255) where
//! the height is below the water level; else the camera's cell and the same neighbours
//! magenta; else a grey of the height. Neighbours off the picture are left out.
QImage PainterBackground(const qTerrain& terrain, float cameraX, float cameraZ);

//! The density painted over a background and the picture the painter shows of the two.
class DensityPainting
{
public:
    //! A new painting over the background: the layer all white, the picture the background.
    void Start(const QImage& background);
    //! A stroke from one point to the other penSize wide (0 for one pixel) in red (green and
    //! blue 0), on the layer and the picture.
    void Paint(QPoint from, QPoint to, int32_t penSize, int32_t red);
    //! A stroke in white on the layer; the picture is drawn again from the two.
    void Erase(QPoint from, QPoint to, int32_t penSize);

    const QImage& Background() const { return background; }
    const QImage& Layer() const { return layer; }
    const QImage& Picture() const { return picture; }

private:
    QImage background;
    QImage layer;
    QImage picture;
};

//! A point of the painter's image control, w x h on screen, in picture coordinates:
//! picture width x (x / w) and picture height x (y / h), cut to integers.
QPoint PicturePoint(int x, int y, int w, int h, const QImage& picture);

//! Object Paint: every painted pixel of the layer (blue 0), row by row from the top, places
//! the candidates of its cell at its red's density. tick runs once per pixel.
//! Returns the number of objects placed.
int32_t PaintObjects(const QImage& layer, CandidatePlacer& placer, Random& random, const PlacementOptions& options,
                     float cellSize, const std::function<void()>& tick);
