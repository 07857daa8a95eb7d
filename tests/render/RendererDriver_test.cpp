/*
 * Binds and unbinds tiny driver libraries and checks the error text, the device pointer and the
 * calls the device recorded. A test first opens the library itself to plant a recording device and
 * the statuses to report, then has LoadRendererDriver open the same path, so both work on one copy
 * of the library's state. To learn whether the binding still holds a library, the test must first
 * close its own handle. Libraries left loaded stay so for the rest of the process, which is why
 * tests use differently named ones.
 */
#include "core/TeskError.h"
#include "render/EngineEffects.h"
#include "render/RendererDriver.h"
#include "support/RecordingDevice.h"

#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace
{
#if defined(TESK_DRIVER_1_31)
// These strings are parts of file names, not numbers: TinyPath("v1_31") ends in
// "/tinydriver_v1_31.so".
const std::string kRightVersion = "v1_31";
const std::string kOtherVersion = "v1_281";
#else
const std::string kRightVersion = "v1_281";
const std::string kOtherVersion = "v1_31";
#endif

std::string TinyPath(const std::string& name)
{
    return std::string(TESK_TEST_BINARY_DIR) + "/tinydriver_" + name + ".so";
}

bool IsLoaded(const std::string& path)
{
    // RTLD_NOLOAD opens nothing new: it yields a handle only if the library is already in the
    // process. That handle still adds a reference, so it has to be closed or the probe itself
    // would keep the library loaded.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return handle != nullptr;
}

// The text of the TeskError the call throws, or "" when it throws none.
std::string ErrorOf(const std::function<void()>& call)
{
    // Only TeskError is turned into text; another exception type passes through and fails the
    // test.
    try
    {
        call();
    }
    catch (const TeskError& error)
    {
        return error.text;
    }
    return "";
}

// Opens a tiny driver to tell it which device to create and what to report; the binding
// opens the same library again, so the counts are shared.
class TinyDriver
{
public:
    TinyDriver(const std::string& name, qDevice* device, int32_t createStatus, int32_t destroyStatus)
        : path(TinyPath(name)), handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
    {
        EXPECT_NE(handle, nullptr) << dlerror();
        // A failed dlopen is only recorded as a test failure above, so the set-up call needs this
        // guard. The call also puts the library's destroy count back to 0, even when the library
        // was already loaded.
        if (handle != nullptr)
            reinterpret_cast<void (*)(qDevice*, int32_t, int32_t)>(dlsym(handle, "TinyDriverSetUp"))(
                device, createStatus, destroyStatus);
    }
    ~TinyDriver() { Close(); }

    // Clearing the handle lets a test close early and the destructor run later without dropping a
    // second reference.
    void Close()
    {
        if (handle != nullptr)
            dlclose(handle);
        handle = nullptr;
    }
    // Needs the open handle, so read the count before Close.
    int DestroyCalls() { return reinterpret_cast<int (*)()>(dlsym(handle, "TinyDriverDestroyCalls"))(); }

    // Must stay declared before handle: members are initialised in declaration order, and dlopen
    // reads path.
    std::string path;
    void* handle;
};

std::vector<std::string> EngineEffectNames()
{
    std::vector<std::string> names;
    for (const EngineEffect& effect : kEngineEffects)
        names.push_back(effect.name);
    return names;
}
} // namespace

TEST(RendererDriver, EngineEffectsAreInRegistrationOrder)
{
    EXPECT_EQ(EngineEffectNames(),
              (std::vector<std::string>{"uvscroll", "uvswirl", "texanim", "alpharef", "nomipmap"}));
}

TEST(RendererDriver, MissingLibraryNamesThePath)
{
    qDevice* device = nullptr;
    std::string path = TinyPath("absent");
    EXPECT_EQ(ErrorOf([&] { LoadRendererDriver(path.c_str(), &device); }), "Error loading " + path);
    EXPECT_EQ(device, nullptr);
    // A null path must still give a TeskError, with nothing after the prefix.
    EXPECT_EQ(ErrorOf([&] { LoadRendererDriver(nullptr, &device); }), "Error loading ");
}

TEST(RendererDriver, RefusedLibrariesCreateNoDeviceAndStayLoaded)
{
    struct Case
    {
        std::string library;
        std::string error;
    };
    // The last library reports the right version, so it passes the version check and fails only at
    // the next step, the lookup of CreateDevice.
    const Case cases[] = {
        {"noversion", "Error getting proc address of GetDLLVersion"},
        {"v1_3", "DLL version mismatch"},
        {"v1_311", "DLL version mismatch"},
        {kOtherVersion, "DLL version mismatch"},
        {"nocreate_" + kRightVersion, "Error getting proc address of CreateDevice"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.library);
        RecordingDevice recording;
        // Status 0 would let creation succeed, so a null device afterwards shows the refusal came
        // first.
        TinyDriver tiny(c.library, &recording, 0, 0);
        qDevice* device = nullptr;
        EXPECT_EQ(ErrorOf([&] { LoadRendererDriver(tiny.path.c_str(), &device); }), c.error);
        EXPECT_EQ(device, nullptr);
        EXPECT_TRUE(recording.log.calls.empty());
        // Drops the test's own reference; whatever IsLoaded finds next is held by the binding.
        tiny.Close();
        EXPECT_TRUE(IsLoaded(tiny.path)) << "a failed binding leaves its library loaded";
    }
}

TEST(RendererDriver, FailedDeviceCreationRegistersNothing)
{
    RecordingDevice recording;
    // A negative status is a failure: the tiny CreateDevice then leaves the out pointer untouched,
    // and no effect may be registered.
    TinyDriver tiny(kRightVersion, &recording, -1, 0);
    qDevice* device = nullptr;
    EXPECT_EQ(ErrorOf([&] { LoadRendererDriver(tiny.path.c_str(), &device); }), "Error creating device");
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(recording.log.Count("RegisterEffect"), 0);
}

TEST(RendererDriver, BindsExactVersionRegistersEffectsAndUnbinds)
{
    RecordingDevice recording;
    // Has a library of its own because the test ends by expecting it gone; a copy left loaded by
    // another test would spoil that check.
    TinyDriver tiny("bind_" + kRightVersion, &recording, 0, 0);
    qDevice* device = nullptr;
    ASSERT_EQ(ErrorOf([&] { LoadRendererDriver(tiny.path.c_str(), &device); }), "");
    ASSERT_EQ(device, &recording);
    EXPECT_EQ(recording.EffectNames(), EngineEffectNames());
    // Matching names would not reveal two swapped factories, so the factories are compared as
    // well.
    for (int i = 0; i < kEngineEffectCount; ++i)
        EXPECT_EQ(recording.effects[i].second, kEngineEffects[i].factory) << kEngineEffects[i].name;

    // Forgets the registrations, so the log below holds only what unbinding does.
    recording.log.Clear();
    ASSERT_EQ(ErrorOf([&] { UnloadRendererDriver(&device); }), "");
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(tiny.DestroyCalls(), 1);
#if defined(TESK_DRIVER_1_31)
    // Effects are unregistered in the order they were registered, not in reverse.
    EXPECT_EQ(recording.log.Texts(),
              (std::vector<std::string>{"UnregisterEffect(uvscroll)", "UnregisterEffect(uvswirl)",
                                        "UnregisterEffect(texanim)", "UnregisterEffect(alpharef)",
                                        "UnregisterEffect(nomipmap)"}));
    EXPECT_TRUE(recording.effects.empty());
#else
    // the older interface cannot unregister: unbinding goes straight to DestroyDevice
    EXPECT_TRUE(recording.log.calls.empty());
#endif
    // With the test's reference gone too, the library can only still be loaded if the binding kept
    // one.
    tiny.Close();
    EXPECT_FALSE(IsLoaded(tiny.path));

    // nothing is bound any more: there is no library to find DestroyDevice in
    RecordingDevice stale;
    qDevice* staleDevice = &stale;
    EXPECT_EQ(ErrorOf([&] { UnloadRendererDriver(&staleDevice); }), "Error getting proc address of DestroyDevice");
}

TEST(RendererDriver, FailedDestructionThrowsAndKeepsLibraryLoaded)
{
    RecordingDevice recording;
    // With -3 the tiny DestroyDevice counts the call but leaves the device pointer as it was, so
    // the caller still has the device for another try.
    TinyDriver tiny("destroyfail_" + kRightVersion, &recording, 0, -3);
    qDevice* device = nullptr;
    ASSERT_EQ(ErrorOf([&] { LoadRendererDriver(tiny.path.c_str(), &device); }), "");
    EXPECT_EQ(ErrorOf([&] { UnloadRendererDriver(&device); }), "Error destroying device");
    EXPECT_EQ(device, &recording);
    int calls = tiny.DestroyCalls();
    EXPECT_EQ(calls, 1);
    tiny.Close();
    EXPECT_TRUE(IsLoaded(tiny.path));

    // a later unbinding that succeeds frees it
    TinyDriver again("destroyfail_" + kRightVersion, &recording, 0, 0);
    // The second TinyDriver reached the same loaded library and changed its destroy status to 0.
    // The binding and the device pointer are still those of the failed attempt, so this call
    // repeats it and succeeds.
    ASSERT_EQ(ErrorOf([&] { UnloadRendererDriver(&device); }), "");
    again.Close();
    EXPECT_FALSE(IsLoaded(tiny.path));
}

TEST(RendererDriver, MissingDestroyDeviceIsReported)
{
    RecordingDevice recording;
    TinyDriver tiny("nodestroy_" + kRightVersion, &recording, 0, 0);
    qDevice* device = nullptr;
    // Binding does not look for DestroyDevice; its absence shows only on unbinding, which leaves
    // the device pointer set.
    ASSERT_EQ(ErrorOf([&] { LoadRendererDriver(tiny.path.c_str(), &device); }), "");
    EXPECT_EQ(ErrorOf([&] { UnloadRendererDriver(&device); }), "Error getting proc address of DestroyDevice");
    EXPECT_EQ(device, &recording);
}

TEST(RendererDriver, DriverPathLiesBesideTheProgram)
{
    std::filesystem::path path = RendererDriverPath();
    // On Linux /proc/self/exe links to the running program, so the expected directory does not
    // depend on the working directory.
    EXPECT_EQ(path.parent_path(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
#if defined(TESK_DRIVER_1_31)
    EXPECT_EQ(path.filename(), "renderer-gl-1.31.so");
#else
    EXPECT_EQ(path.filename(), "renderer-gl-1.281.so");
#endif
}
