/*
 * Turns terrain textures into QImage pictures for the editor to show. TileImage looks up a tile's
 * texture and hands it to TextureImage, which locks the texture, converts it row by row and
 * unlocks it again. For a tile group this is repeated per member and the results are pasted into
 * one grid. A texture that cannot be read comes out as a null image, so callers have to cope with
 * an empty picture.
 */
#include "TileImage.h"

#include "TileGroup.h"

#include "driver/qBitmap.h"
#include "driver/qMaterial.h"
#include "platform/renderer/pixels/FormatCodes.h"
#include "platform/renderer/pixels/PixelLayout.h"
#include "terrain/qTerrain.h"

#include <QPainter>

namespace
{
qBitmap* TextureOf(qTerrain& terrain, int32_t tile)
{
    if (tile < 0 || tile >= terrain.tileCount)
        return nullptr;
    qMaterial* material = terrain.tileMaterials[static_cast<size_t>(tile)];
    return material ? material->texture : nullptr;
}
} // namespace

QImage TextureImage(qBitmap* texture)
{
    if (!texture)
        return QImage();
    const PixelLayout layout = LayoutOfFormat(texture->GetFormat());
    const int32_t width = texture->GetWidth(), height = texture->GetHeight();
    // These refusals come before Lock, so a texture turned down here is not left locked.
    if (layout == PixelLayout::Unknown || IsBlockLayout(layout) || width < 1 || height < 1)
        return QImage();
    const auto* rows = static_cast<const uint8_t*>(texture->Lock(2));
    if (!rows)
        return QImage();
    QImage image(width, height, QImage::Format_ARGB32);
    const size_t pitch = static_cast<size_t>(texture->GetPitch());
    // Rows start pitch bytes apart, which can be more than their pixels take, so the row start is
    // not computed from width.
    for (int32_t y = 0; y < height; ++y)
        ConvertPixels(layout, rows + pitch * static_cast<size_t>(y), PixelLayout::A8R8G8B8, image.scanLine(y), width);
    texture->Unlock();
    return image;
}

QImage TileImage(qTerrain& terrain, int32_t tile, const TileGroup* group)
{
    if (!group)
        return TextureImage(TextureOf(terrain, tile));
    // The first member sets the cell size, so ids must not be empty, and without its picture the
    // whole group has none.
    const QImage first = TextureImage(TextureOf(terrain, group->ids.front()));
    if (first.isNull())
        return first;
    const int32_t w = first.width(), h = first.height();
    QImage image(w * group->width, h * group->height, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // Source copies alpha unchanged; the default mode would blend see-through pixels with the
    // black fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (size_t k = 0; k < group->ids.size(); ++k)
    {
        const QImage part = TextureImage(TextureOf(terrain, group->ids[k]));
        // With width 3, k = 5 lands in column 2, row 1. A member without a picture leaves its
        // place black, and one of another size is scaled to w x h.
        if (!part.isNull())
            painter.drawImage(QRect(static_cast<int>(k % static_cast<size_t>(group->width)) * w,
                                    static_cast<int>(k / static_cast<size_t>(group->width)) * h, w, h),
                              part);
    }
    return image;
}

QImage NoTextureImage()
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::red, 3));
    painter.drawLine(8, 8, 55, 55);
    painter.drawLine(55, 8, 8, 55);
    return image;
}
