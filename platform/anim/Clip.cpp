/*
 * Evaluates keyed animation curves and turns glTF binaries into shared, read-only clips. Loading
 * runs from Clip::Open through ReadModelFile to FromBytes, which parses the bytes and has ReadClip
 * fill a new clip. A failing step leaves its reason in error and yields null, and Open puts the
 * stored file name in front of reasons that come from FromBytes. KeyCurve::Sample works apart from
 * loading: it finds the two keys around a time and blends them by the curve's interpolation.
 */
#include "platform/anim/Clip.h"

#include "platform/anim/GltfDocument.h"
#include "platform/anim/ModelReader.h"

#include <algorithm>

namespace anim
{

namespace
{
void Normalize4(float* q)
{
    const Quat n = Normalized(Quat{q[0], q[1], q[2], q[3]});
    q[0] = n.x, q[1] = n.y, q[2] = n.z, q[3] = n.w;
}
} // namespace

void KeyCurve::Sample(float time, float* out) const
{
    const size_t count = times.size();
    if (count == 0)
        return;
    // Cubic splines keep (in-tangent, value, out-tangent) per key.
    const size_t perKey = interpolation == Interpolation::CubicSpline ? 3 : 1;
    const size_t valueAt = interpolation == Interpolation::CubicSpline ? 1 : 0;
    auto element = [&](size_t key, size_t part) { return values.data() + ((key * perKey + part) * width); };

    // The first key strictly later than time. With keys at 0, 1 and 2, time 1 gives upper 2, so
    // key 1 is used with f = 0; time -0.5 gives 0 and time 2 gives 3, and both copy an end key
    // unblended.
    const size_t upper = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    if (upper == 0 || upper == count)
    {
        const float* value = element(upper == 0 ? 0 : count - 1, valueAt);
        std::copy(value, value + width, out);
        return;
    }
    // times[key] <= time < times[key + 1], so the span is never empty.
    const size_t key = upper - 1;
    const float span = times[key + 1] - times[key];
    const float f = (time - times[key]) / span;
    switch (interpolation)
    {
    case Interpolation::Step:
        std::copy(element(key, 0), element(key, 0) + width, out);
        return;
    case Interpolation::Linear:
    {
        const float* a = element(key, 0);
        const float* b = element(key + 1, 0);
        if (width == 4)
        {
            // A width of 4 marks a rotation; blending its components one by one would not keep it
            // a unit quaternion.
            const Quat q = Slerp({a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, f);
            out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
            return;
        }
        for (int c = 0; c < width; ++c)
            out[c] = a[c] + (b[c] - a[c]) * f;
        return;
    }
    case Interpolation::CubicSpline:
    {
        const float f2 = f * f, f3 = f2 * f;
        const float h00 = 2 * f3 - 3 * f2 + 1, h10 = f3 - 2 * f2 + f, h01 = -2 * f3 + 3 * f2, h11 = f3 - f2;
        const float* p0 = element(key, 1);
        const float* m0 = element(key, 2);
        const float* p1 = element(key + 1, 1);
        const float* m1 = element(key + 1, 0);
        // Tangents are slopes per second, so span scales them to the 0..1 range of f. Halfway
        // between keys the weights are 0.5, 0.125, 0.5 and -0.125.
        for (int c = 0; c < width; ++c)
            out[c] = h00 * p0[c] + h10 * span * m0[c] + h01 * p1[c] + h11 * span * m1[c];
        if (width == 4)
            Normalize4(out);
        return;
    }
    }
}

Clip::Clip(std::string name_, std::vector<Track> tracks_) : name(std::move(name_)), tracks(std::move(tracks_))
{
    // Key times rise, so the last key of a curve is its latest. Curves ending at 1.5 and 2 seconds
    // give a length of 2.
    for (const Track& track : tracks)
        for (const KeyCurve* curve : {&track.translation, &track.rotation, &track.scale})
            if (!curve->Empty())
                length = std::max(length, static_cast<double>(curve->times.back()));
}

std::shared_ptr<const Clip> Clip::Open(const FileAccess& access, const std::string& name, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!ReadModelFile(access, name, bytes, error))
        return nullptr;
    auto clip = FromBytes(bytes.data(), bytes.size(), error);
    if (!clip)
        error = StoredFileName(name) + ": " + error;
    return clip;
}

std::shared_ptr<const Clip> Clip::FromBytes(const uint8_t* bytes, size_t size, std::string& error)
{
    tinygltf::Model document;
    if (!ParseGltf(bytes, size, document, error))
        return nullptr;
    auto clip = std::make_shared<Clip>();
    if (!ReadClip(document, *clip, error))
        return nullptr;
    return clip;
}

} // namespace anim
