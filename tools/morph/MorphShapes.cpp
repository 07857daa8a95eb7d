/*
 * Builds two animated meshes, a flag and a helicopter, and converts such a morph to either output
 * form. Each builder makes the base mesh first, takes its corners as the rest pose and computes
 * every key frame from that pose. File packs the mesh and all frames into one morph file, while
 * Model and Script produce a matching pair in which the script names the model's visuals. All of
 * this relies on one corner order: face by face, three corners each.
 */
#include "tools/morph/MorphShapes.h"

#include "tools/model/ModelShapes.h"

#include <cmath>
#include <numbers>

// Frame and Script both take names from here, which keeps the script's frame lines matched to the
// model's visuals.
std::string MorphFrameName(size_t k)
{
    return "frame" + std::to_string(k);
}

std::vector<Vector3> MorphModel::Corners() const
{
    std::vector<Vector3> corners;
    for (const ModelFace& face : base.faces)
        for (const ModelCorner& corner : face.corners)
            corners.push_back(corner.position);
    return corners;
}

// k must be below frames.size(); it is not checked.
ModelVisual MorphModel::Frame(size_t k) const
{
    ModelVisual visual = base;
    visual.name = MorphFrameName(k);
    size_t i = 0;
    for (ModelFace& face : visual.faces)
        for (ModelCorner& corner : face.corners)
        {
            // i counts corners in the order Corners lists them. If the key frame holds fewer
            // positions, the remaining corners stay where the base has them.
            if (i < frames[k].size())
                corner.position = frames[k][i];
            ++i;
        }
    return visual;
}

MorphFile MorphModel::File() const
{
    MorphFile file;
    file.frames = frames;
    file.animations = animations;
    file.name = base.name;
    file.orientation = base.orientation;
    file.position = base.position;
    file.scale = base.scale;
    for (const ModelMaterial& material : base.materials)
    {
        // A morph material has no colour field, so the base material's colour is not carried over;
        // effect keeps its default.
        MorphMaterial record;
        record.name = material.name;
        record.texture = material.texture;
        record.texture2 = material.texture2;
        record.lighting = material.lighting;
        record.flags = material.flags;
        record.srcBlend = material.srcBlend;
        record.dstBlend = material.dstBlend;
        record.texOp = material.texOp;
        file.materials.push_back(record);
    }
    file.triangles = base.faces;
    return file;
}

ModelFile MorphModel::Model() const
{
    ModelFile model;
    for (size_t k = 0; k < frames.size(); ++k)
        model.visuals.push_back(Frame(k));
    return model;
}

MorphScript MorphModel::Script(const std::string& modelPath) const
{
    MorphScript script;
    script.model = modelPath;
    // Gives "base frame0" for the first line, then "frame1", "frame2" and so on.
    for (size_t k = 0; k < frames.size(); ++k)
        script.frames.push_back(k == 0 ? "base " + MorphFrameName(k) : MorphFrameName(k));
    script.sounds.push_back("flap flap.wav");
    script.animations = animations;
    return script;
}

// frameCount must be at least 1, because frame 0 becomes the base pose below.
MorphModel WavingFlag(int frameCount, int columns, uint32_t color)
{
    constexpr float kLength = 1.0f;
    constexpr float kHeight = 0.6f;
    constexpr float kLift = 0.25f;
    constexpr float kSway = 0.1f;
    MorphModel morph;
    morph.base.name = "Flag";
    ModelMaterial cloth;
    cloth.name = "Cloth";
    cloth.flags = 1;
    const int32_t material = morph.base.AddMaterial(cloth);
    const auto x = [&](int column) { return kLength * static_cast<float>(column) / static_cast<float>(columns); };
    for (int column = 0; column < columns; ++column)
        morph.base.AddQuad({x(column), kHeight, 0}, {x(column + 1), kHeight, 0}, {x(column + 1), 0, 0},
                           {x(column), 0, 0}, material, color);

    // The flat cloth. Each frame starts from a copy of it, so displacements do not add up from
    // frame to frame.
    const std::vector<Vector3> rest = morph.Corners();
    for (int k = 0; k < frameCount; ++k)
    {
        // Dividing by frameCount leaves out the full turn, which would only repeat frame 0: with 8
        // frames the last phase is 315 degrees.
        const float phase = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(frameCount);
        std::vector<Vector3> frame = rest;
        for (Vector3& corner : frame)
        {
            // Both offsets grow with x, so the edge at the pole stays still, and the phase lags by
            // 2 radians at the free end. For k = 0 and x = 1 the wave is -2, which moves y by
            // about -0.227 and z by about -0.042.
            const float wave = phase - 2.0f * corner.x;
            corner.y += kLift * corner.x * std::sin(wave);
            corner.z += kSway * corner.x * std::cos(wave);
        }
        morph.frames.push_back(frame);
    }
    // The mesh starts in the first key frame's pose.
    morph.base = morph.Frame(0);
    // Frame has named the copy "frame0", so the flag's own name is put back.
    morph.base.name = "Flag";
    MorphAnimationKeys wave{"wave", {}};
    for (int k = 0; k < frameCount; ++k)
        wave.keys.push_back({k, 4.0f, {}});
    morph.animations.push_back(wave);
    // Two keys on the same frame give the animation a segment in which nothing moves.
    morph.animations.push_back({"rest", {{0, 1.0f, {}}, {0, 1.0f, {}}}});
    return morph;
}

MorphModel Helicopter(int frameCount)
{
    constexpr float kRotorRadius = 22.0f;
    constexpr float kRotorHeight = 12.5f;
    constexpr float kBladeHalfWidth = 1.0f;
    MorphModel morph;
    morph.base.name = "Helicopter";
    ModelMaterial paint;
    paint.name = "Paint";
    paint.flags = 1;
    const int32_t material = morph.base.AddMaterial(paint);
    // The cabin, nose towards +z, and the tail boom.
    AddBox(morph.base, {-5.0f, 0.0f, -10.0f}, {5.0f, 10.0f, 12.0f}, material, 0xFFC83C28);
    AddBox(morph.base, {-1.5f, 5.0f, -32.0f}, {1.5f, 8.0f, -10.0f}, material, 0xFFC83C28);
    // Counted after the body and before the blades: corners from this index on belong to the
    // rotor. Geometry added after the blades would turn with them.
    const size_t bodyCorners = morph.Corners().size();
    // Two crossed blades, each a two-sided strip through the hub.
    const Vector3 blade[4] = {{-kRotorRadius, kRotorHeight, -kBladeHalfWidth},
                              {kRotorRadius, kRotorHeight, -kBladeHalfWidth},
                              {kRotorRadius, kRotorHeight, kBladeHalfWidth},
                              {-kRotorRadius, kRotorHeight, kBladeHalfWidth}};
    const auto turned = [](Vector3 v, float angle) {
        // Turns about the vertical axis through the origin and keeps y. The point (22, 12.5, -1)
        // turned by a quarter becomes (1, 12.5, 22).
        return Vector3(v.x * std::cos(angle) - v.z * std::sin(angle), v.y, v.x * std::sin(angle) + v.z * std::cos(angle));
    };
    for (float angle : {0.0f, std::numbers::pi_v<float> / 2.0f})
        morph.base.AddQuad(turned(blade[0], angle), turned(blade[1], angle), turned(blade[2], angle),
                           turned(blade[3], angle), material, 0xFF303030);

    const std::vector<Vector3> rest = morph.Corners();
    // With 3 frames the angles are 0, 30 and 60 degrees; 90 would show the same cross again. Frame
    // 0 has angle 0, so it already matches the base mesh.
    for (int k = 0; k < frameCount; ++k)
    {
        // The cross looks the same after a quarter turn: the frames cover one quarter.
        const float angle = std::numbers::pi_v<float> / 2.0f * static_cast<float>(k) / static_cast<float>(frameCount);
        std::vector<Vector3> frame = rest;
        for (size_t i = bodyCorners; i < frame.size(); ++i)
            frame[i] = turned(frame[i], angle);
        morph.frames.push_back(frame);
    }
    MorphAnimationKeys spin{"rotor", {}};
    for (int k = 0; k < frameCount; ++k)
        spin.keys.push_back({k, 24.0f, {}});
    morph.animations.push_back(spin);
    return morph;
}
