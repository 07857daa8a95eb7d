/*
 * Bakes a terrain's lighting into a lightmap file. The sun, the placed lights and the shadow
 * casters are gathered first, then worker threads fill an RGB image row by row while the calling
 * thread drives the progress. That image, blurred if asked, is copied into a renderer bitmap and
 * also resized to one colour per vertex. Each patch is then cut from the bitmap and kept as a
 * single colour word or a compressed block, and the file is put together from these parts at the
 * end.
 */
#include "LightmapGenerator.h"

#include "ShadowCasters.h"
#include "core/FileIO.h"
#include "core/TeskError.h"
#include "driver/TextureFormat.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "platform/imaging/ImageFilters.h"
#include "platform/os/Path.h"
#include "terrain/LightmapBytes.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainLight.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
//! The sun ray starts this far from the texel, towards the sun; hits beyond it lie below.
constexpr float kSunRayStart = 10000.0f;

//! A renderer bitmap released however the run ends.
class BitmapHandle
{
public:
    // bitmap_ is null before this call, so a null get() tells the caller that no bitmap was made.
    explicit BitmapHandle(qDevice& device) { device.CreateBitmap(&bitmap_); }
    ~BitmapHandle()
    {
        if (bitmap_ != nullptr)
            bitmap_->Release();
    }
    // A copy would release the same bitmap a second time.
    BitmapHandle(const BitmapHandle&) = delete;
    BitmapHandle& operator=(const BitmapHandle&) = delete;
    qBitmap* operator->() const { return bitmap_; }
    qBitmap* get() const { return bitmap_; }

private:
    qBitmap* bitmap_ = nullptr;
};

//! A placed light as the texel pass reads it.
struct PlacedLight
{
    Vector3 position;
    float range = 0.0f;
    // Blue in the low byte, then green, then red, as Texel unpacks it; the top byte is not used.
    uint32_t color = 0;
};

//! Computes rows of the shadow map: everything it reads is gathered before the workers
//! start, and the terrain is only read.
class TexelPass
{
public:
    TexelPass(const qTerrain& terrain, const ShadowCasters& casters, const LightmapOptions& options, const Vector3& sun,
              std::vector<PlacedLight> lights, int32_t width, int32_t height)
        : terrain_(terrain), casters_(casters), options_(options), sun_(sun), lights_(std::move(lights)),
          cell_(terrain.cellSize), cx_(terrain.width * terrain.cellSize / width),
          cz_(terrain.height * terrain.cellSize / height), halfWidth_(terrain.width * terrain.cellSize / 2),
          halfDepth_(terrain.height * terrain.cellSize / 2), top_(256.0f * terrain.HeightScale())
    {
    }

    //! Row i of the shadow map, width texels of (blue, green, red).
    void Row(int32_t i, int32_t width, uint8_t* out) const
    {
        // Three bytes a texel. Row changes nothing in the pass and writes only to out, so several
        // threads can call it at once for different rows.
        for (int32_t j = 0; j < width; ++j)
            Texel(i, j, out + static_cast<size_t>(j) * 3);
    }

private:
    void Texel(int32_t i, int32_t j, uint8_t* out) const
    {
        // The centre of the texel in world units, with the map centred on the origin. With cx_ = 2
        // and halfWidth_ = 640, column 0 lies at x = -639. Rows run the other way: z falls as i
        // grows.
        const float x = j * cx_ + cx_ / 2 - halfWidth_;
        const float z = halfDepth_ - i * cz_ - cz_ / 2;

        int32_t c = 0, r = 0;
        terrain_.WorldToGrid(x, z, &c, &r);
        // c and r name the corner of a cell whose neighbours c + 1 and r + 1 are read below, so
        // they stay between 0 and size - 2: on a terrain 128 wide, c is at most 126.
        c = std::max(c, 0);
        r = std::max(r, 0);
        if (c + 1 >= terrain_.width)
            c = terrain_.width - 2;
        if (r + 1 >= terrain_.height)
            r = terrain_.height - 2;
        Vector3 corner;
        terrain_.GridToWorld(c, r, &corner);
        const float fx = (x - corner.x) / cell_;
        const float fz = (corner.z - z) / cell_;
        // Bilinear weights that sum to 1, used for both the height and the normal. fx = 0.25 and
        // fz = 0.5 give w00 = 0.375, w10 = 0.125, w01 = 0.375 and w11 = 0.125.
        const float w00 = (1 - fx) * (1 - fz), w10 = fx * (1 - fz), w01 = (1 - fx) * fz, w11 = fx * fz;
        const float y = w00 * terrain_.SampleHeight(c, r) + w10 * terrain_.SampleHeight(c + 1, r) +
                        w01 * terrain_.SampleHeight(c, r + 1) + w11 * terrain_.SampleHeight(c + 1, r + 1);
        const Vector3 point(x, y, z);

        int32_t s = 0;
        // The object rays are cast only when the terrain leaves the point lit. A shadowed texel
        // gets the flat darkness value, whatever its normal.
        if (TerrainShadow(point) || ObjectShadow(point, i, j))
            s = options_.darkness;
        else
        {
            Vector3 normal = terrain_.GetNormal(c, r) * w00 + terrain_.GetNormal(c + 1, r) * w10 +
                             terrain_.GetNormal(c, r + 1) * w01 + terrain_.GetNormal(c + 1, r + 1) * w11;
            const float length = Length(normal);
            // Opposing normals can cancel out to zero; the vector then stays as it is, which
            // avoids a division by zero and makes f 0.5.
            if (length != 0.0f)
                normal *= 1.0f / length;
            // The sun vector points the way the light travels, hence the -1. With unit vectors the
            // dot product -1 .. 1 becomes 0 .. 1: at sun = 250, ground facing the sun gets 250 and
            // ground edge-on to it 125. A result below darkness is raised to it, so lit ground is
            // not darker than shadow.
            const float f = (Dot(normal, sun_ * -1.0f) + 1.0f) / 2.0f;
            s = static_cast<int32_t>(static_cast<float>(options_.sun) * f);
            if (s < options_.darkness)
                s = options_.darkness;
        }
        // The placed lights are added after the shadow decision and cast no shadows of their own,
        // so they brighten shadowed texels too.
        int32_t b = s, g = s, red = s;
        if (options_.includeLights)
            for (const PlacedLight& light : lights_)
            {
                const Vector3 d = point - light.position;
                const float d2 = Dot(d, d);
                const float range2 = light.range * light.range;
                // A light with range 0 drops out here, which keeps the division below from being
                // by zero. In this negated form the test also skips a distance that is not a
                // number.
                if (!(range2 > d2))
                    continue;
                // The falloff follows the squared distance: at half the range k is 0.75, so a blue
                // of 200 adds 150.
                const float k = std::clamp(1.0f - d2 / range2, 0.0f, 1.0f);
                b = static_cast<int32_t>(static_cast<float>(b) + k * static_cast<float>(light.color & 0xFF));
                g = static_cast<int32_t>(static_cast<float>(g) + k * static_cast<float>((light.color >> 8) & 0xFF));
                red =
                    static_cast<int32_t>(static_cast<float>(red) + k * static_cast<float>((light.color >> 16) & 0xFF));
            }
        // The sums are held as int until here because several lights can push them past 255; a
        // cast without the clamp would wrap to a dark value.
        out[0] = static_cast<uint8_t>(std::clamp(b, 0, 255));
        out[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
        out[2] = static_cast<uint8_t>(std::clamp(red, 0, 255));
    }

    //! Marches from the point towards the sun a cell at a time. The march ends in light
    //! above the highest possible ground or once it leaves the map, so a sun at or below
    //! the horizon cannot keep it going.
    bool TerrainShadow(const Vector3& point) const
    {
        // The first sample lies a full cell away, so the point is not tested against the ground it
        // rests on. Both exits come before GetHeightAt, which is therefore asked only about
        // positions inside the map.
        for (float t = cell_;; t += cell_)
        {
            const Vector3 q = point - sun_ * t;
            if (q.y > top_)
                return false;
            if (q.x < -halfWidth_ || q.x > halfWidth_ || q.z < -halfDepth_ || q.z > halfDepth_)
                return false;
            if (terrain_.GetHeightAt(q) > q.y)
                return true;
        }
    }

    bool ObjectShadow(const Vector3& point, int32_t i, int32_t j) const
    {
        RayHit ray;
        ray.origin = point - sun_ * kSunRayStart;
        ray.direction = sun_;
        ray.distance = kNoHit;
        // Objects are looked for in the texel's own patch and its neighbours, so that a caster
        // just across a patch edge still counts. At resolution 128, texel i = 200, j = 300 lies in
        // row 1, column 2, and rows 0 .. 2 and columns 1 .. 3 are tried. Negative indices are
        // skipped, while the first one past the end finishes its loop.
        const int32_t patchColumn = j / options_.resolution, patchRow = i / options_.resolution;
        for (int32_t row = patchRow - 1; row <= patchRow + 1; ++row)
        {
            if (row < 0)
                continue;
            if (row >= casters_.PatchesZ())
                break;
            for (int32_t column = patchColumn - 1; column <= patchColumn + 1; ++column)
            {
                if (column < 0)
                    continue;
                if (column >= casters_.PatchesX())
                    break;
                if (casters_.Blocks(column, row, ray, kSunRayStart))
                    return true;
            }
        }
        return false;
    }

    // Terrain, casters and options are held by reference and must outlive the pass; the sun and
    // the lights are its own copies.
    const qTerrain& terrain_;
    const ShadowCasters& casters_;
    const LightmapOptions& options_;
    const Vector3 sun_;
    const std::vector<PlacedLight> lights_;
    const float cell_, cx_, cz_, halfWidth_, halfDepth_, top_;
};

//! Throws the image's allocation failure, logged as well.
void CheckImage(qDevice& device, const RgbImage& image)
{
    if (image.Data() != nullptr)
        return;
    const char* text = ImageStatusText(image.Status());
    device.DebugLog("%s", text);
    throw TeskError("%s", text);
}

//! Runs the pass over the rows on worker threads while this thread shows the progress and
//! watches for Cancel. False when cancelled.
bool RunTexelPass(const TexelPass& pass, RgbImage& image, int32_t workers, LightmapProgress& progress)
{
    const int32_t width = image.Width(), height = image.Height();
    const int64_t total = static_cast<int64_t>(width) * height;
    // The texel pass fills the bar from 0 to 90; the later stages take it from 92 to 100.
    const float step = 90.0f / static_cast<float>(total);
    std::atomic<int32_t> nextRow{0};
    std::atomic<int64_t> done{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable rowDone;

    auto work = [&]
    {
        for (;;)
        {
            if (stop.load())
                return;
            // Each row number is handed out once, so no two workers write the same part of the
            // image and the pixels need no lock.
            const int32_t row = nextRow.fetch_add(1);
            if (row >= height)
                return;
            pass.Row(row, width, image.Row(row));
            // Counted only after the row is written, so done reaching total means that the whole
            // image is ready.
            done.fetch_add(width);
            // done changes outside the mutex. Taking the lock before notifying keeps the signal
            // from falling between the waiting thread's check and its sleep, where it would be
            // lost.
            std::lock_guard<std::mutex> lock(mutex);
            rowDone.notify_one();
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. Threads
    // beyond the number of rows would find nothing to do.
    if (workers <= 0)
        workers = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    workers = std::min(workers, height);
    // However this thread leaves (a cancel, or an exception out of the event pump), the
    // workers stop at their next row and are joined.
    struct Workers
    {
        std::atomic<bool>& stop;
        std::vector<std::thread> threads;
        ~Workers()
        {
            stop = true;
            for (std::thread& thread : threads)
                thread.join();
        }
    } running{stop, {}};
    // running is declared after the mutex, the counters and the lambda, so it is destroyed before
    // them and joins the threads while all they use still exists. That also covers a thread that
    // fails to start: those already running are joined.
    running.threads.reserve(static_cast<size_t>(workers));
    for (int32_t k = 0; k < workers; ++k)
        running.threads.emplace_back(work);

    bool cancelled = false;
    for (;;)
    {
        {
            // The inner scope drops the lock before the progress calls, so the workers are not
            // held up while events are handled. The wait ends at the timeout or when all texels
            // are done; a single finished row does not end it.
            std::unique_lock<std::mutex> lock(mutex);
            rowDone.wait_for(lock, std::chrono::milliseconds(LightmapGenerator::kPumpMilliseconds),
                             [&] { return done.load() >= total; });
        }
        progress.SetBar(static_cast<int32_t>(step * static_cast<float>(done.load())));
        progress.Pump();
        // Tested before completion, so a cancel that arrives together with the last row still
        // counts as one.
        if (progress.Cancelled())
        {
            cancelled = true;
            break;
        }
        if (done.load() >= total)
            break;
    }
    return !cancelled;
}
} // namespace

LightmapGenerator::LightmapGenerator(qTerrain& terrain, qDevice& device, LightmapProgress& progress)
    : terrain_(terrain), device_(device), progress_(progress)
{
}

bool LightmapGenerator::GenerateLightmap(const std::string& path, const LightmapOptions& options)
{
    const uint32_t start = device_.GetTime();
    const int32_t res = options.resolution;
    const int32_t width = res * terrain_.patchesX, height = res * terrain_.patchesZ;

    BitmapHandle smap(device_);
    if (smap.get() == nullptr)
        throw TeskError("Can't create shadowmap: %s", "no bitmap");
    if (smap->Create("smap", width, height, kFormatRGB24, 0) < 0)
        throw TeskError("Can't create shadowmap: %s", smap->GetErrorString(0));

    // The image the texels are computed into, asked for before the long pass rather than after.
    RgbImage shadow;
    shadow.Allocate(width, height);
    CheckImage(device_, shadow);

    // Without a sun light the light falls straight down, and flat ground gets the full sun value.
    Vector3 sun(0.0f, -1.0f, 0.0f);
    if (terrain_.sunLight != nullptr)
        sun =
            Vector3(terrain_.sunLight->direction[0], terrain_.sunLight->direction[1], terrain_.sunLight->direction[2]);
    // Position, range and colour are copied out so that the workers read plain values instead of
    // walking the terrain's list.
    std::vector<PlacedLight> lights;
    for (const qListNode<qTerrainLight>* node = terrain_.lights.head; node != nullptr; node = node->next)
        if (node->item != nullptr && node->item->light != nullptr)
        {
            const qLight& light = *node->item->light;
            lights.push_back({Vector3(light.position[0], light.position[1], light.position[2]), light.range,
                              static_cast<uint32_t>(light.color)});
        }
    const ShadowCasters casters(terrain_);
    const TexelPass pass(terrain_, casters, options, sun, std::move(lights), width, height);

    progress_.Show("Generating Shadows");
    if (!RunTexelPass(pass, shadow, options.workers, progress_))
        return false;

    progress_.SetBar(92);
    progress_.SetLabel("Blurring Lightmap");
    if (options.blur)
        BoxBlur3x3(shadow);
    {
        auto* pixels = static_cast<uint8_t*>(smap->Lock(2));
        if (pixels == nullptr)
            throw TeskError("Can't create shadowmap: %s", smap->GetErrorString(0));
        // The bitmap's rows are stepped by its pitch, and each copy is held to the shorter of the
        // two row lengths, so it runs past the end of neither row.
        const size_t rowBytes = static_cast<size_t>(smap->GetWidth()) * smap->GetBytesPerPixel();
        for (int32_t row = 0; row < smap->GetHeight(); ++row)
            std::memcpy(pixels + static_cast<size_t>(row) * smap->GetPitch(), shadow.Row(row),
                        std::min(rowBytes, static_cast<size_t>(width) * 3));
        smap->Unlock();
    }

    LightmapHeader header{terrain_.width, terrain_.height, terrain_.patchesX, terrain_.patchesZ, res};
    std::vector<uint8_t> vertexColours;
    {
        RgbImage vertices;
        vertices.Allocate(terrain_.width, terrain_.height);
        CheckImage(device_, vertices);
        progress_.SetBar(94);
        progress_.SetLabel("Resizing Lightmap");
        // Super is used only when both sides get smaller: a 256 x 256 terrain under a 1024 x 1024
        // map takes it, while an equal size on either side means Linear.
        const bool shrinks = terrain_.width < width && terrain_.height < height;
        Resize(shadow, vertices, shrinks ? ResizeMode::Super : ResizeMode::Linear);
        // Gathered row by row into one packed run of width * 3 bytes a row, whatever spacing the
        // image keeps between its rows.
        vertexColours.reserve(static_cast<size_t>(terrain_.width) * terrain_.height * 3);
        for (int32_t row = 0; row < terrain_.height; ++row)
            vertexColours.insert(vertexColours.end(), vertices.Row(row), vertices.Row(row) + terrain_.width * 3);
    }
    // From here on the pixels are taken from smap, which holds its own copy.
    shadow.Free();

    // One compressed bitmap of res x res serves every patch in turn, so a block has to be copied
    // out before the next Blit replaces it.
    BitmapHandle vshade(device_);
    if (vshade.get() == nullptr || vshade->Create("vshade", res, res, kFormatBC1, 0) < 0)
        throw TeskError("Can't create shadowmap: %s", vshade.get() ? vshade->GetErrorString(0) : "no bitmap");
    const int32_t patchCount = terrain_.patchesX * terrain_.patchesZ;
    float done = 94.0f;
    const float step = 6.0f / static_cast<float>(patchCount);
    progress_.SetLabel("Writing Lightmap File");
    // Texels per terrain cell along each axis. With 16 cells to a patch, a width of 128 and res =
    // 128 this is 128 * 8 / 128 = 8, so patch 1 starts at texel 1 * 16 * 8 = 128. The
    // multiplication comes first because these are integers: at res = 16, 16 / 128 would already
    // be 0.
    const int32_t kx = res * (terrain_.width / qTerrainPatch::kCells) / terrain_.width;
    const int32_t kz = res * (terrain_.height / qTerrainPatch::kCells) / terrain_.height;
    const size_t blockBytes = static_cast<size_t>(LightmapBlockBytes(res));
    std::vector<LightmapPatchData> patches(static_cast<size_t>(patchCount));
    for (int32_t pz = 0; pz < terrain_.patchesZ; ++pz)
        for (int32_t px = 0; px < terrain_.patchesX; ++px)
        {
            progress_.SetBar(static_cast<int32_t>(done));
            done += step;
            const int32_t left = px * qTerrainPatch::kCells * kx, top = pz * qTerrainPatch::kCells * kz;
            const float source[4] = {float(left), float(top), float(left + res), float(top + res)};
            const float target[4] = {0.0f, 0.0f, float(res), float(res)};
            smap->Blit(source, target, vshade.get());

            // Locked anew for each patch, after its Blit, and unlocked before the next one.
            const auto* pixels = static_cast<const uint8_t*>(smap->Lock(2));
            if (pixels == nullptr)
                throw TeskError("Can't create shadowmap: %s", smap->GetErrorString(0));
            const int32_t pitch = smap->GetPitch(), bytes = smap->GetBytesPerPixel();
            const uint8_t* first = pixels + static_cast<size_t>(top) * pitch + static_cast<size_t>(left) * bytes;
            // The patch is uniform when every texel equals its first in all three bytes, as in one
            // lying wholly in shadow with no placed light near. The first difference ends both
            // loops.
            bool uniform = true;
            for (int32_t row = top; row < top + res && uniform; ++row)
                for (int32_t column = left; column < left + res; ++column)
                    if (std::memcmp(pixels + static_cast<size_t>(row) * pitch + static_cast<size_t>(column) * bytes,
                                    first, 3) != 0)
                    {
                        uniform = false;
                        break;
                    }
            LightmapPatchData& patch = patches[static_cast<size_t>(pz) * terrain_.patchesX + px];
            // Worked out before the unlock, because first points into the locked pixels. A uniform
            // patch keeps its block empty; the others fill the block and leave uniformWord alone.
            if (uniform)
                patch.uniformWord = LightmapUniformWord(first[0], first[1], first[2]);
            smap->Unlock();
            if (!uniform)
            {
                const auto* block = static_cast<const uint8_t*>(vshade->Lock(2));
                if (block == nullptr)
                    throw TeskError("Can't create shadowmap: %s", vshade->GetErrorString(0));
                patch.block.assign(block, block + blockBytes);
                vshade->Unlock();
            }
        }

    // Assembled whole and put in the old file's place only now: a failure on the way, or a
    // refused write, leaves the previous lightmap as it was.
    const std::vector<uint8_t> bytes = LightmapFileBytes(header, vertexColours, patches);
    TeskError failure;
    if (!ReplaceFile(NativePath(path).c_str(), bytes.data(), bytes.size(), failure))
    {
        // The cause goes to the log, while the thrown text names the path as the caller gave it.
        device_.DebugLog("%s", failure.what());
        throw TeskError("Can't open %s for writing!", path.c_str());
    }
    progress_.Hide();

    // Set only once the file is in place, so a cancelled or failed run leaves the earlier time
    // standing. Saving the picture is not counted.
    elapsed_ = device_.GetTime() - start;
    if (options.outputTga)
    {
        // The picture takes the lightmap's folder and name with a .tga ending. It is saved from
        // smap and so shows the map after any blur, before the patches were compressed.
        const PathParts parts = SplitPath(NativePath(path));
        smap->SaveTGA((parts.folder + parts.name + ".tga").c_str());
    }
    return true;
}
