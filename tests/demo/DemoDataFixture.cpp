#include "DemoDataFixture.h"

#include "DemoArea.h"
#if defined(TESK_BUILD_GAME)
#include "GameDemoArea.h"
#else
#include "DemoData.h"
#endif

#include <cstdlib>
#include <fstream>
#include <system_error>

std::filesystem::path DemoDataTest::root;
std::string DemoDataTest::writeError;

namespace
{
//! A fresh folder under /tmp; empty when none could be made.
std::filesystem::path FreshFolder()
{
    char pattern[] = "/tmp/demo_data_XXXXXX";
    return mkdtemp(pattern) != nullptr ? std::filesystem::path(pattern) : std::filesystem::path();
}

//! The data set as the generator wrote it, once for the whole program: writing it takes far
//! longer than copying it, and each suite gets a copy of its own to change as it likes.
struct WrittenData
{
    std::filesystem::path root;
    std::string error;

    WrittenData() : root(FreshFolder())
    {
        if (root.empty())
        {
            error = "no temporary folder";
            return;
        }
#if defined(TESK_BUILD_GAME)
        // The generator is built on the editor's build: the game's programs run it.
        const bool written = RunDemoDataGenerator(root, error);
#else
        const bool written = WriteDemoData(root.string(), error);
#endif
        if (!written && error.empty())
            error = "the data set was not written";
    }
    ~WrittenData()
    {
        std::error_code ignored;
        if (!root.empty())
            std::filesystem::remove_all(root, ignored);
    }
};
} // namespace

void DemoDataTest::SetUpTestSuite()
{
    static const WrittenData written;
    writeError = written.error;
    if (!writeError.empty())
        return;
    root = FreshFolder();
    if (root.empty())
    {
        writeError = "no temporary folder";
        return;
    }
    std::error_code failed;
    std::filesystem::copy(written.root, root, std::filesystem::copy_options::recursive, failed);
    if (failed)
        writeError = "can't copy the data set: " + failed.message();
}

void DemoDataTest::TearDownTestSuite()
{
    if (!root.empty())
        std::filesystem::remove_all(root);
    root.clear();
}

void DemoDataTest::SetUp()
{
    ASSERT_TRUE(writeError.empty()) << writeError;
}

std::filesystem::path DemoDataTest::AreaFolder()
{
    return root / DemoLayout::kAreaFolder;
}

std::vector<uint8_t> DemoDataTest::ReadBytes(const std::filesystem::path& path)
{
    // One read of the whole file: the data set's files run to megabytes.
    std::error_code failed;
    const uintmax_t size = std::filesystem::file_size(path, failed);
    std::ifstream in(path, std::ios::binary);
    if (failed || !in)
        return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}
