#pragma once

// The demo data set, written once for a whole test program; each suite works on a fresh copy.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class DemoDataTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    //! The file's bytes; empty when it can't be read.
    static std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);

protected:
    //! The data set's root folder.
    static std::filesystem::path Root() { return root; }
    //! The demo area's folder, where the engine stands while it loads the area.
    static std::filesystem::path AreaFolder();

    void SetUp() override;

private:
    static std::filesystem::path root;
    static std::string writeError;
};
