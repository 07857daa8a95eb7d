/*
 * Reads a whole glTF binary into memory through the caller's file operations. ReadModelFile maps
 * the data name to the stored one, checks the fixed-size header and only then sizes the buffer
 * from the length given there. Failures after opening still close the file, through OpenFile's
 * destructor.
 */
#include "platform/anim/FileAccess.h"

#include <cstring>

namespace anim
{

namespace
{
constexpr size_t kHeaderSize = 12;

uint32_t Word(const uint8_t* bytes)
{
    // Assembles the bytes lowest first, as glTF stores them, whatever the byte order of the
    // machine.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

//! Closes the file however the read ends.
struct OpenFile
{
    const FileAccess& access;
    void* file;
    ~OpenFile()
    {
        if (file)
            access.close(file);
    }
};
} // namespace

std::string StoredFileName(const std::string& name)
{
    const size_t size = name.size();
    if (size >= 4 && name[size - 4] == '.')
    {
        std::string extension = name.substr(size - 3);
        // Setting bit 0x20 lowers ASCII capitals, so "Tree.GRN" becomes "Tree.glb". The changed
        // copy serves only the comparison; the rest of the name keeps its case.
        for (char& c : extension)
            c = static_cast<char>(c | 0x20);
        if (extension == "grn")
            return name.substr(0, size - 3) + "glb";
    }
    return name;
}

bool ReadModelFile(const FileAccess& access, const std::string& name, std::vector<uint8_t>& bytes, std::string& error)
{
    const std::string stored = StoredFileName(name);
    bytes.clear();
    if (!access.open || !access.read || !access.close)
    {
        error = "no file access given";
        return false;
    }
    OpenFile file{access, access.open(stored)};
    if (!file.file)
    {
        error = "can't open " + stored;
        return false;
    }
    uint8_t header[kHeaderSize];
    // seek is optional; without it the read relies on open leaving the file at its start.
    if ((access.seek && !access.seek(file.file, 0)) || !access.read(file.file, header, sizeof header))
    {
        error = stored + " is too short for a glTF binary file";
        return false;
    }
    if (std::memcmp(header, "glTF", 4) != 0 || Word(header + 4) != 2)
    {
        error = stored + " is not a glTF 2.0 binary file";
        return false;
    }
    const uint32_t length = Word(header + 8);
    // The length counts the header too, so it must exceed 12. Checking the upper limit here keeps
    // a bad header from causing a huge allocation.
    if (length <= kHeaderSize || length > kMaxFileSize)
    {
        error = stored + " gives an impossible length (" + std::to_string(length) + " bytes)";
        return false;
    }
    bytes.resize(length);
    std::memcpy(bytes.data(), header, kHeaderSize);
    // The header has already been consumed, so this read continues at byte 12 and must deliver
    // exactly the remainder.
    if (!access.read(file.file, bytes.data() + kHeaderSize, length - kHeaderSize))
    {
        bytes.clear();
        error = stored + " is shorter than its header says (" + std::to_string(length) + " bytes)";
        return false;
    }
    return true;
}

} // namespace anim
