#include "DemoDataFixture.h"

#include "DemoArea.h"
#if defined(TESK_BUILD_GAME)
#include "GameDemoArea.h"
#else
#include "DemoData.h"
#endif

#include <cstdlib>
#include <fstream>
#include <iterator>

std::filesystem::path DemoDataTest::root;
std::string DemoDataTest::writeError;

void DemoDataTest::SetUpTestSuite()
{
    char pattern[] = "/tmp/demo_data_XXXXXX";
    if (mkdtemp(pattern) == nullptr)
    {
        writeError = "no temporary folder";
        return;
    }
    root = pattern;
#if defined(TESK_BUILD_GAME)
    // The generator is built on the editor's build: the game's programs run it.
    const bool written = RunDemoDataGenerator(root, writeError);
#else
    const bool written = WriteDemoData(root.string(), writeError);
#endif
    if (!written && writeError.empty())
        writeError = "the data set was not written";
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
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
