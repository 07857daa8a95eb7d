// Fuzz target: the morph readers. Each input is read both as a morph file and as a morph
// script (whose model file lies beside it), and whatever loads is animated and cloned.
#include "MorphFuzzSupport.h"

#include "core/TeskError.h"
#include "game/platform/qMorph.h"
#include "platform/os/FolderGuard.h"
#include "support/RecordingDevice.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
//! A folder of the process's own, holding the seeds' model file, removed at exit.
char folder[32] = "/tmp/fuzz_morph_XXXXXX";

const char* Folder()
{
    static const bool made = []
    {
        if (mkdtemp(folder) == nullptr || !MorphFuzzFlag().Model().Save(std::string(folder) + "/" + kMorphFuzzModel))
            std::abort();
        std::atexit([] { std::filesystem::remove_all(folder); });
        return true;
    }();
    (void)made;
    return folder;
}

//! Every triangle drawn with a material from whole key frames, and the keys in range.
void Check(const qMorph& morph)
{
    if (morph.mesh == nullptr || morph.mesh->primitiveCount * 3 != morph.vectorCount)
        __builtin_trap();
    for (int32_t k = 0; k < morph.mesh->primitiveCount; ++k)
        if (morph.mesh->primitives[k].vertexCount != 3 || morph.mesh->primitives[k].material == nullptr)
            __builtin_trap();
    for (int32_t a = 0; a < morph.animationCount; ++a)
        for (int32_t frame : morph.GetAnimation(a)->keys)
            if (morph.KeyFrame(frame) == nullptr)
                __builtin_trap();
}

void Play(qMorph& morph)
{
    Check(morph);
    for (int32_t a = -1; a <= morph.animationCount; ++a)
    {
        morph.PlayAnimation(a, a % 2 != 0, a * 3);
        for (int frame = 0; frame < 4; ++frame)
            morph.Animate(0.3f);
        morph.Stop(a % 2 == 0);
        morph.Animate(0.7f);
    }
    std::unique_ptr<qMorph> copy(morph.Clone());
    copy->smooth = 0;
    copy->updateBounds = 1;
    morph.Release();
    copy->PlayAnimation(0, true, 1);
    copy->Animate(1.5f);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string where = Folder();
    for (const char* name : {"input.qmf", "input.mph"})
        std::ofstream(where + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    RecordingDevice device;
    device.files[kMorphFuzzPicture] = PictureFile{4, 4, kFormatRGB24, false};
    device.files["unused.tga"] = PictureFile{4, 4, kFormatARGB32, true};
    {
        // The script names its model relative to the current folder.
        FolderGuard guard;
        if (chdir(where.c_str()) != 0)
            std::abort();
        qMorph file;
        try
        {
            file.Load(&device, "input.qmf", 0.5f);
            Play(file);
        }
        catch (const TeskError&)
        {
        }
        qMorph script;
        try
        {
            script.LoadScript(&device, "input.mph", 2.0f);
            Play(script);
        }
        catch (const TeskError&)
        {
        }
    }
    // Whatever was read, every picture the loads took is given back.
    for (const auto& bitmap : device.bitmaps)
        if (!bitmap->Freed())
            __builtin_trap();
    return 0;
}
