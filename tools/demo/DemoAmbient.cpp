#include "DemoAmbient.h"

#include "tools/morph/MorphShapes.h"

#include <cstdio>
#include <string>

namespace
{
struct AmbientKind
{
    const char* folder;
    //! The morph file's name with "%s" for the detail, or the script's stem.
    const char* name;
    bool script;
    //! Length in file units (the hunt loads them at a tenth, the bugs at a half).
    float length;
    uint32_t color;
};

constexpr AmbientKind kKinds[] = {
    {"Objects/Ambient/Hare", "arHare%s", false, 15.0f, 0xFF8A7050},
    {"Objects/Ambient/Raccoon", "Raccoon%s", false, 20.0f, 0xFF606060},
    {"Objects/Ambient/Squirrel", "Squirrel%s", false, 10.0f, 0xFF905830},
    {"Objects/Ambient/bugs", "bugs", true, 0.6f, 0xFF202020},
    {"Objects/Ambient/BFlies", "butterflies", true, 4.0f, 0xFFE0C020},
    {"Objects/Ambient/Birds", "eagle", true, 40.0f, 0xFF403020},
    {"Objects/Ambient/Dfly", "dfly", true, 5.0f, 0xFF2080C0},
};
constexpr const char* kDetails[] = {"Low", "Med"};

//! A card of the kind's size and colour waving through four key frames: idle sways slowly
//! over the first two, moving runs through all four, dying folds down once.
MorphModel AmbientShape(const AmbientKind& kind)
{
    MorphModel shape = WavingFlag(4, 2, kind.color);
    for (std::vector<Vector3>& frame : shape.frames)
        for (Vector3& corner : frame)
            corner *= kind.length;
    shape.base = shape.Frame(0);
    shape.base.name = kind.name;
    shape.animations = {
        {"idle", {{0, 1.0f, {}}, {1, 1.0f, {}}}},
        {"move", {{0, 6.0f, {}}, {1, 6.0f, {}}, {2, 6.0f, {}}, {3, 6.0f, {}}}},
        {"die", {{0, 3.0f, {}}, {2, 3.0f, {}}, {3, 3.0f, {}}}},
    };
    return shape;
}

std::string Formatted(const char* pattern, const char* detail)
{
    char name[64];
    std::snprintf(name, sizeof name, pattern, detail);
    return name;
}
} // namespace

bool WriteDemoAmbientAnimals(const std::filesystem::path& root)
{
    for (const AmbientKind& kind : kKinds)
    {
        std::error_code error;
        std::filesystem::create_directories(root / kind.folder, error);
        const MorphModel shape = AmbientShape(kind);
        if (kind.script)
        {
            const std::string model = std::string(kind.folder) + "/" + kind.name + ".tesk";
            if (!shape.Model().Save((root / model).string()) ||
                !shape.Script(model).Save((root / kind.folder / (std::string(kind.name) + ".mph")).string()))
                return false;
            continue;
        }
        for (const char* detail : kDetails)
            if (!shape.File().Save((root / kind.folder / (Formatted(kind.name, detail) + ".qmf")).string()))
                return false;
    }
    return true;
}
