// Writes the seeds of the morph_file fuzz target into the folder given:
//   morph_file_seeds fuzz/corpus/morph_file
#include "MorphFuzzSupport.h"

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
    const MorphModel flag = MorphFuzzFlag();
    MorphFile shared = flag.File();
    // A second material naming the same picture, and one no triangle uses.
    shared.materials.push_back(shared.materials[0]);
    shared.materials.back().name = "Patch";
    shared.triangles.back().material = 1;
    shared.materials.push_back(MorphMaterial{});
    shared.materials.back().texture = "unused.tga";
    MorphScript script = flag.Script(kMorphFuzzModel);
    MorphScript single = script;
    single.frames.resize(1);
    single.animations = {{"still", {{0, 2.0f, {}}}}};
    single.sounds.clear();

    bool written = flag.File().Save(folder + "/flag.qmf") && shared.Save(folder + "/shared.qmf") &&
                   script.Save(folder + "/flag.mph") && single.Save(folder + "/single.mph");
    if (!written)
    {
        std::fprintf(stderr, "cannot write the seeds into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
