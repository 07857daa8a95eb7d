/*
 * Serialises morphs in two forms: a binary morph file and a text script. MorphFile::Bytes writes
 * key frames, animations, version, transform, materials and triangles in that order, and LayoutOf
 * computes where the counts land, so the two must change together. MorphScript::Text lists the
 * model, frames, sounds and animations line by line. Both Save methods go through SaveBytes.
 */
#include "tools/morph/MorphWriter.h"

#include "core/BinaryWriter.h"

#include <cstdio>

namespace
{
// The first frame sets the count for the whole file; without frames it is 0.
size_t VectorCount(const MorphFile& file)
{
    return file.frames.empty() ? 0 : file.frames.front().size();
}

void WriteVector(BinaryWriter& out, const Vector3& v)
{
    out.F32(v.x);
    out.F32(v.y);
    out.F32(v.z);
}

std::string Number(float value)
{
    char text[32];
    // Nine significant digits are enough to read the same float back; whole rates stay short, such
    // as "24".
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}
} // namespace

std::vector<uint8_t> MorphFile::Bytes() const
{
    BinaryWriter out;
    const size_t vectorCount = VectorCount(*this);
    out.I32(static_cast<int32_t>(frames.size()));
    out.I32(static_cast<int32_t>(vectorCount));
    // Every frame must fill exactly vectorCount entries or later fields would shift, so a longer
    // frame is cut and a shorter one is filled up with default vectors.
    for (const std::vector<Vector3>& frame : frames)
        for (size_t i = 0; i < vectorCount; ++i)
            WriteVector(out, i < frame.size() ? frame[i] : Vector3());
    out.I32(static_cast<int32_t>(animations.size()));
    for (const MorphAnimationKeys& animation : animations)
    {
        // All frame numbers come first, then all rates, 8 bytes a key in total. Events are not
        // written here.
        out.I32(static_cast<int32_t>(animation.keys.size()));
        for (const MorphKey& key : animation.keys)
            out.I32(key.frame);
        for (const MorphKey& key : animation.keys)
            out.F32(key.rate);
    }
    out.F32(version);
    out.Text(name.c_str(), kModelTextSize);
    for (float value : orientation)
        out.F32(value);
    WriteVector(out, position);
    WriteVector(out, scale);
    out.I32(static_cast<int32_t>(materials.size()));
    for (const MorphMaterial& material : materials)
    {
        out.Text(material.name.c_str(), kModelTextSize);
        out.Text(material.texture.c_str(), kModelTextSize);
        out.Text(material.texture2.c_str(), kModelTextSize);
        out.I32(material.effect);
        out.I32(material.lighting);
        out.I32(material.flags);
        out.I32(material.srcBlend);
        out.I32(material.dstBlend);
        out.I32(material.texOp);
    }
    out.I32(static_cast<int32_t>(triangles.size()));
    for (const ModelFace& triangle : triangles)
        WriteFace(out, triangle);
    return out.Data();
}

bool MorphFile::Save(const std::string& path) const
{
    return SaveBytes(path, Bytes());
}

MorphFileLayout LayoutOf(const MorphFile& file)
{
    MorphFileLayout layout;
    layout.frameCount = 0;
    layout.vectorCount = 4;
    // Two counts of 4 bytes, then 12 bytes a vector. Eight frames of 24 corners put animationCount
    // at 2312 and the first key count at 2316.
    layout.animationCount = 8 + file.frames.size() * VectorCount(file) * 12;
    size_t at = layout.animationCount + 4;
    for (const MorphAnimationKeys& animation : file.animations)
    {
        layout.keyCounts.push_back(at);
        // An animation of 8 keys takes 4 + 64 = 68 bytes, so the next key count follows at 2384 in
        // that example.
        at += 4 + animation.keys.size() * 8;
    }
    layout.version = at;
    // Skips the version, the name, nine orientation floats and two vectors, 320 bytes altogether.
    layout.materialCount = layout.version + 4 + kModelTextSize + 36 + 12 + 12;
    layout.triangleCount = layout.materialCount + 4 + file.materials.size() * kMorphMaterialSize;
    layout.firstTriangle = layout.triangleCount + 4;
    return layout;
}

std::string MorphScript::Text() const
{
    std::string text;
    const auto line = [&text](const std::string& content) { text += content + "\r\n"; };
    line(model);
    line("[frames]");
    for (const std::string& frame : frames)
        line(frame);
    line("[sounds]");
    for (const std::string& sound : sounds)
        line(sound);
    line("[animations]");
    for (const MorphAnimationKeys& animation : animations)
    {
        line("[" + animation.name + "]");
        for (const MorphKey& key : animation.keys)
        {
            // Frame 3 at rate 4 with event 7 gives "3 4 7"; without events the line ends after the
            // rate.
            std::string keyLine = std::to_string(key.frame) + " " + Number(key.rate);
            for (int32_t event : key.events)
                keyLine += " " + std::to_string(event);
            line(keyLine);
        }
    }
    return text;
}

bool MorphScript::Save(const std::string& path) const
{
    const std::string text = Text();
    return SaveBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}
