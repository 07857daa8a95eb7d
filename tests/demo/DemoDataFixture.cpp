#include "DemoDataFixture.h"

#include "DemoArea.h"
#include "DemoData.h"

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
    if (!WriteDemoData(root.string(), writeError) && writeError.empty())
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
