// Writes the seed models of the model_file fuzz target into the folder given:
//   model_file_seeds fuzz/corpus/model_file
#include "tools/model/ModelShapes.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    struct Seed
    {
        const char* name;
        ModelFile model;
    };
    Seed seeds[6] = {{"empty", {}}, {"box", {}},        {"tree_and_rock", {}},
                     {"cabin", {}}, {"user_texts", {}}, {"material_past_list", {}}};
    seeds[1].model.visuals.push_back(
        BoxModel("Crate", {1, 1, 1}, TexturedMaterial("Crate", ModelTextures::kLogs, ModelTextures::kShade)));
    seeds[2].model.visuals.push_back(TreeModel("Pine", 6));
    seeds[2].model.visuals.push_back(RockModel("Boulder", 1, 7));
    seeds[3].model.visuals.push_back(CabinModel("Cabin"));
    ModelVisual marker = BoxModel("Marker", {0.2f, 2, 0.2f}, ModelMaterial{});
    marker.userText = "SOUND wind.wav 10";
    marker.position = {1, 0, -1};
    marker.AddMaterial(TexturedMaterial("Unused", ModelTextures::kStone));
    seeds[4].model.visuals.push_back(marker);
    seeds[4].model.visuals.push_back(BoxModel("Plain", {1, 1, 1}, ModelMaterial{}));
    // A whole visual first, then one whose last face names the material after its list: the
    // loader must refuse it and give back what the first visual made.
    seeds[5].model.visuals.push_back(
        BoxModel("Crate", {1, 1, 1}, TexturedMaterial("Crate", ModelTextures::kLogs, ModelTextures::kShade)));
    ModelVisual broken = BoxModel("Broken", {1, 1, 1}, TexturedMaterial("Rock", ModelTextures::kRock));
    broken.faces.back().material = static_cast<int32_t>(broken.materials.size());
    seeds[5].model.visuals.push_back(broken);

    for (const Seed& seed : seeds)
        if (!seed.model.Save(folder + "/" + seed.name + ".tesk"))
        {
            std::fprintf(stderr, "cannot write %s/%s.tesk\n", folder.c_str(), seed.name);
            return 1;
        }
    return 0;
}
