#pragma once

#include "pack/PackArchive.h"
#include "pack/PackFile.h"
#include "tools/zip/ZipWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

//! Little-endian fields of an archive, for tests that damage one.
inline uint32_t Get32(const Bytes& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

inline void Put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

inline void Put32(Bytes& b, size_t at, uint32_t v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

//! Runs each test in a fresh folder of its own, with an empty archive cache and the
//! programs' archive extension ".za".
class PackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        char pattern[] = "/tmp/pack_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        std::filesystem::current_path(folder);
        PackFreeArchives();
        std::strcpy(PackExtension, ".za");
    }

    void TearDown() override
    {
        PackFreeArchives();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }

    static void WriteBytes(const std::string& path, const Bytes& bytes)
    {
        std::filesystem::path p(path);
        if (p.has_parent_path())
            std::filesystem::create_directories(p.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    static void WriteText(const std::string& path, const std::string& text)
    {
        WriteBytes(path, Bytes(text.begin(), text.end()));
    }

    static void WriteZip(const std::string& path, const ZipWriter& zip) { WriteBytes(path, zip.Bytes()); }

    //! The whole file, read through PackRead in blocks of the given size.
    static std::string ReadAll(PackFile* file, size_t block = 4096)
    {
        std::string text;
        std::vector<char> buffer(block);
        while (size_t got = PackRead(buffer.data(), 1, block, file))
            text.append(buffer.data(), got);
        return text;
    }

    //! The whole file at path, or "<null>" when it does not open.
    static std::string OpenAndRead(const char* path)
    {
        PackFile* file = PackOpen(path, "rb");
        if (!file)
            return "<null>";
        std::string text = ReadAll(file);
        PackClose(file);
        return text;
    }

    //! Bytes that deflate hardly shrinks, so a member spans several input blocks.
    static std::string Noise(size_t length, uint32_t seed = 1)
    {
        std::string text(length, '\0');
        for (char& c : text)
        {
            seed = seed * 1103515245u + 12345u;
            c = static_cast<char>(seed >> 23);
        }
        return text;
    }

    //! Numbered lines of text that deflate shrinks well.
    static std::string Lines(size_t count)
    {
        std::string text;
        for (size_t i = 0; i < count; ++i)
            text += "line " + std::to_string(i) + ": the quick brown fox\n";
        return text;
    }

    std::filesystem::path previous;
    std::string folder;
};
