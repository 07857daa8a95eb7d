#include "DemoShelters.h"

#include "tools/model/ModelShapes.h"

#include <string>

namespace
{
//! A ridge tent along z: two sloping roof sides and the two gable ends, seen from outside.
ModelVisual Tent(const std::string& name, float width, float height, float length, uint32_t colour)
{
    ModelVisual visual;
    visual.name = name;
    ModelMaterial canvas;
    canvas.name = "Canvas";
    canvas.flags = 1;
    const int32_t material = visual.AddMaterial(canvas);
    const float w = width / 2.0f, l = length / 2.0f;
    visual.AddQuad({0, height, -l}, {0, height, l}, {-w, 0, l}, {-w, 0, -l}, material, colour);
    visual.AddQuad({0, height, l}, {0, height, -l}, {w, 0, -l}, {w, 0, l}, material, colour);
    const uint32_t door = 0xFF2A2A20;
    visual.AddTriangle({{0, height, l}, door}, {{w, 0, l}, door}, {{-w, 0, l}, door}, material);
    visual.AddTriangle({{0, height, -l}, colour}, {{-w, 0, -l}, colour}, {{w, 0, -l}, colour}, material);
    return visual;
}

//! A platform with a seat, legs under it down to 20 world units below and a back rest on
//! the tree's side (-z, the hunter faces +z away from the tree).
ModelVisual Stand()
{
    ModelVisual visual;
    visual.name = "TreeStand";
    const int32_t wood = visual.AddMaterial(TexturedMaterial("Wood", ""));
    const uint32_t brown = 0xFF6A4A2A, dark = 0xFF3A2A1A;
    AddBox(visual, {-25, -10, -25}, {25, 0, 25}, wood, brown);
    AddBox(visual, {-15, 0, -20}, {15, 20, -10}, wood, dark);
    AddBox(visual, {-15, 20, -25}, {15, 55, -20}, wood, dark);
    for (float x : {-22.0f, 18.0f})
        AddBox(visual, {x, -210, -25}, {x + 4, -10, -21}, wood, dark);
    return visual;
}

//! A low hut of brush colour with a dark slot to look through on the hunter's side (+z).
ModelVisual Blind()
{
    ModelVisual visual;
    visual.name = "Blind";
    const int32_t brush = visual.AddMaterial(TexturedMaterial("Brush", ""));
    const uint32_t green = 0xFF4E5A30, dark = 0xFF151810;
    AddBox(visual, {-60, 0, -60}, {60, 40, 60}, brush, green);
    AddBox(visual, {-60, 55, -60}, {60, 80, 60}, brush, green);
    AddBox(visual, {-40, 40, 55}, {40, 55, 58}, brush, dark);
    for (float x : {-60.0f, 56.0f})
        AddBox(visual, {x, 40, -60}, {x + 4, 55, 60}, brush, green);
    AddBox(visual, {-60, 40, -60}, {60, 55, -56}, brush, green);
    return visual;
}

DemoModelFile File(const std::string& path, ModelVisual visual)
{
    DemoModelFile file{path, {}, false};
    file.model.visuals.push_back(std::move(visual));
    return file;
}
} // namespace

std::vector<DemoModelFile> DemoShelterModels()
{
    return {File("GameData/Items/Tent1/tent01.tesk", Tent("Tent1", 100, 60, 120, 0xFF3C6E3C)),
            File("GameData/Items/Tent2/tent02.tesk", Tent("Tent2", 130, 75, 150, 0xFF2F5C8A)),
            File("GameData/Items/Tent3/tent03.tesk", Tent("Tent3", 160, 90, 190, 0xFFB0783A)),
            File("GameData/Items/TStand/tstand.tesk", Stand()), File("GameData/Items/Blind/blind.tesk", Blind())};
}
