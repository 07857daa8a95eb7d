#include "render/RendererDriver.h"

#include "core/TeskError.h"
#include "driver/DriverExports.h"
#include "driver/qDevice.h"
#include "render/EngineEffects.h"

#include <dlfcn.h>
#include <filesystem>

namespace
{
// The bound library; a failed binding leaves its library loaded and the handle here.
void* boundLibrary = nullptr;

template <class Proc> Proc LookUp(void* library, const char* name)
{
    // A null handle would make dlsym search the whole program instead of the driver.
    if (library == nullptr)
        return nullptr;
    return reinterpret_cast<Proc>(dlsym(library, name));
}
} // namespace

void LoadRendererDriver(const char* path, qDevice** device)
{
    // dlopen(null) would hand back the program itself rather than fail.
    void* library = path != nullptr ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (library == nullptr)
        throw TeskError("Error loading %s", path != nullptr ? path : "");
    boundLibrary = library;

    auto getVersion = LookUp<GetDLLVersionProc>(library, kGetDLLVersionName);
    if (getVersion == nullptr)
        throw TeskError("Error getting proc address of GetDLLVersion");
    if (static_cast<float>(getVersion()) != kDriverVersion)
        throw TeskError("DLL version mismatch");

    auto createDevice = LookUp<CreateDeviceProc>(library, kCreateDeviceName);
    if (createDevice == nullptr)
        throw TeskError("Error getting proc address of CreateDevice");
    if (createDevice(device) < 0)
        throw TeskError("Error creating device");

    for (const EngineEffect& effect : kEngineEffects)
        (*device)->RegisterEffect(effect.factory, effect.name);
}

void UnloadRendererDriver(qDevice** device)
{
#if defined(TESK_DRIVER_1_31)
    if (*device != nullptr)
    {
        for (const EngineEffect& effect : kEngineEffects)
            (*device)->UnregisterEffect(effect.name);
    }
#endif
    auto destroyDevice = LookUp<DestroyDeviceProc>(boundLibrary, kDestroyDeviceName);
    if (destroyDevice == nullptr)
        throw TeskError("Error getting proc address of DestroyDevice");
    if (destroyDevice(device) < 0)
        throw TeskError("Error destroying device");
    if (dlclose(boundLibrary) != 0)
        throw TeskError("Error freeing Tesk DLL");
    boundLibrary = nullptr;
}

std::string RendererDriverPath()
{
#if defined(TESK_DRIVER_1_31)
    const char* file = "renderer-gl-1.31.so";
#else
    const char* file = "renderer-gl-1.281.so";
#endif
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::string("./") + file; // dlopen needs a '/' to take the path as a file
    return (program.parent_path() / file).string();
}
