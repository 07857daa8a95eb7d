#include "tools/morph/MorphShapes.h"

#include <cmath>
#include <numbers>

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

ModelVisual MorphModel::Frame(size_t k) const
{
    ModelVisual visual = base;
    visual.name = MorphFrameName(k);
    size_t i = 0;
    for (ModelFace& face : visual.faces)
        for (ModelCorner& corner : face.corners)
        {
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
    for (size_t k = 0; k < frames.size(); ++k)
        script.frames.push_back(k == 0 ? "base " + MorphFrameName(k) : MorphFrameName(k));
    script.sounds.push_back("flap flap.wav");
    script.animations = animations;
    return script;
}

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

    const std::vector<Vector3> rest = morph.Corners();
    for (int k = 0; k < frameCount; ++k)
    {
        const float phase = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(frameCount);
        std::vector<Vector3> frame = rest;
        for (Vector3& corner : frame)
        {
            const float wave = phase - 2.0f * corner.x;
            corner.y += kLift * corner.x * std::sin(wave);
            corner.z += kSway * corner.x * std::cos(wave);
        }
        morph.frames.push_back(frame);
    }
    // The mesh starts in the first key frame's pose.
    morph.base = morph.Frame(0);
    morph.base.name = "Flag";
    MorphAnimationKeys wave{"wave", {}};
    for (int k = 0; k < frameCount; ++k)
        wave.keys.push_back({k, 4.0f, {}});
    morph.animations.push_back(wave);
    morph.animations.push_back({"rest", {{0, 1.0f, {}}, {0, 1.0f, {}}}});
    return morph;
}
