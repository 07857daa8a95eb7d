/*
 * Draws a terrain as a small map, records density strokes over it and turns the strokes into
 * placed objects. DensityPainting keeps the untouched background, a layer with only the strokes
 * and the picture combined from both. Start must come before Paint and Erase, since it creates the
 * images they draw on. PaintObjects reads the layer alone, so the colours of the map cannot be
 * taken for a density.
 */
#include "ObjectPainter.h"

#include "ObjectPlacement.h"
#include "OverviewPicture.h"

#include "props/VisibilityProps.h"
#include "terrain/qTerrain.h"

#include <QPainter>
#include <QPen>

#include <vector>

namespace
{
const QRgb kWater = qRgb(32, 30, 255);
const QRgb kCamera = qRgb(255, 0, 255);
const QRgb kUnpainted = qRgb(255, 255, 255);

//! The cell and its neighbours to the left, above and above-left in colour, as far as they
//! lie on the picture.
void MarkCell(QImage& picture, int32_t column, int32_t row, QRgb colour)
{
    // Only the left and top edges need a test, as the cell itself lies on the picture.
    // PainterBackground goes row by row from the top left, so the neighbours marked here are
    // already drawn and their own turn does not overwrite them.
    for (int32_t r = row - 1; r <= row; ++r)
        for (int32_t c = column - 1; c <= column; ++c)
            if (c >= 0 && r >= 0)
                picture.setPixel(c, r, colour);
}

void DrawStroke(QImage& picture, QPoint from, QPoint to, int32_t penSize, QRgb colour)
{
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(colour), penSize, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A click without movement has equal ends and is drawn as a point, so that it still leaves a
    // mark.
    if (from == to)
        painter.drawPoint(from);
    else
        painter.drawLine(from, to);
}
} // namespace

QImage PainterBackground(const qTerrain& terrain, float cameraX, float cameraZ)
{
    if (terrain.heightMap == nullptr || terrain.width <= 0 || terrain.height <= 0)
        return {};
    const int32_t width = terrain.width, height = terrain.height;
    const std::vector<const StructureProp*> structures = StructuresByCell(terrain, true);
    int32_t cameraColumn = 0, cameraRow = 0;
    terrain.WorldToGrid(cameraX, cameraZ, &cameraColumn, &cameraRow);

    QImage picture(width, height, QImage::Format_RGB32);
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column)
        {
            const int32_t ground = terrain.GetHeight(column, row);
            if (const StructureProp* structure = structures[static_cast<size_t>(row) * width + column])
                MarkCell(picture, column, row, qRgb(structure->red, structure->green, structure->blue));
            else if (ground < terrain.GetWaterLevel(column, row))
                picture.setPixel(column, row, kWater);
            else if (column == cameraColumn && row == cameraRow)
                MarkCell(picture, column, row, kCamera);
            else
                picture.setPixel(column, row, qRgb(ground, ground, ground));
        }
    return picture;
}

void DensityPainting::Start(const QImage& picture)
{
    // The 32-bit format lets Erase read and write whole rows as QRgb values.
    background = picture.convertToFormat(QImage::Format_RGB32);
    layer = QImage(background.size(), QImage::Format_RGB32);
    layer.fill(kUnpainted);
    // QImage shares its data until one copy is written to, so strokes on the picture leave the
    // background as it is.
    this->picture = background;
}

void DensityPainting::Paint(QPoint from, QPoint to, int32_t penSize, int32_t red)
{
    const QRgb colour = qRgb(red, 0, 0);
    DrawStroke(picture, from, to, penSize, colour);
    DrawStroke(layer, from, to, penSize, colour);
}

void DensityPainting::Erase(QPoint from, QPoint to, int32_t penSize)
{
    DrawStroke(layer, from, to, penSize, kUnpainted);
    // The picture cannot be undone in place, so it starts again from the background and the
    // strokes left on the layer are laid over it. The mask leaves the alpha byte out of the
    // comparison with white.
    picture = background;
    for (int32_t row = 0; row < layer.height(); ++row)
    {
        const auto* painted = reinterpret_cast<const QRgb*>(layer.constScanLine(row));
        auto* shown = reinterpret_cast<QRgb*>(picture.scanLine(row));
        for (int32_t column = 0; column < layer.width(); ++column)
            if ((painted[column] & 0xFFFFFF) != (kUnpainted & 0xFFFFFF))
                shown[column] = painted[column];
    }
}

QPoint PicturePoint(int x, int y, int w, int h, const QImage& picture)
{
    if (w <= 0 || h <= 0)
        return {0, 0};
    // With a control 400 wide and a picture 256 wide, x 100 gives column 64.
    return {static_cast<int>(static_cast<double>(picture.width()) * (static_cast<double>(x) / w)),
            static_cast<int>(static_cast<double>(picture.height()) * (static_cast<double>(y) / h))};
}

int32_t PaintObjects(const QImage& layer, CandidatePlacer& placer, Random& random, const PlacementOptions& options,
                     float cellSize, const std::function<void()>& tick)
{
    int32_t placed = 0;
    for (int32_t row = 0; row < layer.height(); ++row)
        for (int32_t column = 0; column < layer.width(); ++column)
        {
            if (tick)
                tick();
            const QRgb pixel = layer.pixel(column, row);
            // Unpainted white has blue 255 and is skipped; strokes have blue 0. tick has run by
            // then, so it counts skipped pixels too.
            if (qBlue(pixel) != 0)
                continue;
            placed += PaintCell(placer, random, options, column, row, qRed(pixel), cellSize);
        }
    return placed;
}
