#pragma once

// The area's lightmap file ("<area>.lmp"): a little-endian header, the vertex colours, the
// texture blocks of the patches whose lighting is not one colour, and the patch table at
// the file's end. The header and the table are checked against each other and against the
// file's length when it is opened, so that every later block read lies inside the file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PackFile;

//! Bytes of the header: five int32 fields and 8 reserved bytes.
constexpr size_t kLightmapHeaderSize = 28;
//! Bytes of a patch table entry: int32 block offset, uint32 uniform colour word.
constexpr size_t kLightmapEntrySize = 8;
//! A patch table offset meaning "no texture block: the patch is one colour".
constexpr int32_t kLightmapUniformPatch = -1;
//! Format-18 blocks cover 4 by 4 texels.
constexpr int32_t kLightmapBlockSide = 4;

//! The header's fields, in file order.
struct LightmapHeader
{
    int32_t width = 0;    //!< vertex columns, the terrain's width
    int32_t height = 0;   //!< vertex rows, the terrain's height
    int32_t patchesX = 0; //!< patch columns
    int32_t patchesZ = 0; //!< patch rows
    int32_t texSize = 0;  //!< texels along each side of a patch texture
};

//! One patch table entry.
struct LightmapPatchEntry
{
    int32_t offset = kLightmapUniformPatch; //!< of the texture block from the file's start
    uint32_t color = 0;                     //!< uniform colour word (0 with a texture block)
};

//! Bytes of one patch texture block: texSize × texSize format-18 texels at 4 bits each.
constexpr int64_t LightmapBlockBytes(int32_t texSize)
{
    return static_cast<int64_t>(texSize) * texSize / 2;
}

//! The uniform colour word the file stores for a patch lit by (blue, green, red): blue in
//! bits 16..23, red in 8..15, green in 0..7.
constexpr uint32_t LightmapUniformWord(uint8_t blue, uint8_t green, uint8_t red)
{
    return 0xFF000000u | static_cast<uint32_t>(blue) << 16 | static_cast<uint32_t>(red) << 8 | green;
}

//! How an open went.
enum class LightmapOpenResult
{
    Opened,
    Missing,   //!< no such file
    OtherSize, //!< written for a map of other size: ignored
    Broken,    //!< unreadable or inconsistent; Error() says why
};

class LightmapFile
{
public:
    //! Patch textures in memory together may take this many bytes; a lightmap whose single
    //! 16-bit patch texture would not fit is refused.
    static constexpr int64_t kTextureByteBudget = 8000000;

    LightmapFile() = default;
    ~LightmapFile();
    LightmapFile(const LightmapFile&) = delete;
    LightmapFile& operator=(const LightmapFile&) = delete;

    //! Opens the file through the file layer and reads its header, vertex colours and patch
    //! table; the file stays open for the texture blocks. The header must name the map's
    //! size and patch counts. Anything already open is closed first.
    LightmapOpenResult Open(const std::string& path, int32_t width, int32_t height, int32_t patchesX, int32_t patchesZ);
    //! Closes the file and forgets what was read.
    void Close();
    bool IsOpen() const { return file != nullptr; }
    //! Why the last Open gave Broken.
    const std::string& Error() const { return error; }

    const LightmapHeader& Header() const { return header; }
    //! width × height × 3 bytes (blue, green, red), row 0 first; null while closed.
    const uint8_t* VertexColours() const { return IsOpen() ? vertexColours.data() : nullptr; }
    uint8_t* VertexColours() { return IsOpen() ? vertexColours.data() : nullptr; }
    int32_t PatchCount() const { return static_cast<int32_t>(patchTable.size()); }
    //! Table entry of the patch, which must be below PatchCount.
    const LightmapPatchEntry& Entry(int32_t patch) const { return patchTable[static_cast<size_t>(patch)]; }
    //! Whether the patch has a texture block (false outside the table or while closed).
    bool HasTexture(int32_t patch) const;
    //! Bytes of one texture block.
    int64_t BlockBytes() const { return LightmapBlockBytes(header.texSize); }

    //! Reads the patch's texture block, BlockBytes() bytes, into out. False when the patch
    //! has none or the file no longer gives it.
    bool ReadBlock(int32_t patch, uint8_t* out);

    //! Colour of vertex (column, row), clamped into the map, as 0xFFRRGGBB.
    uint32_t VertexColor(int32_t column, int32_t row) const;
    //! Colour between vertex (column, row) and its neighbours to the right and below (each
    //! the edge vertex itself past the map's last column or row), weighted by the point's
    //! fractions fx across and fz down the cell, each clamped to 0..1.
    uint32_t BlendedColor(int32_t column, int32_t row, double fx, double fz) const;

private:
    //! Records the reason, closes, and answers Broken.
    LightmapOpenResult Fail(const std::string& reason);
    bool ReadAt(int64_t offset, void* out, size_t count);

    PackFile* file = nullptr;
    std::string path;
    std::string error;
    int64_t length = 0;
    LightmapHeader header;
    std::vector<uint8_t> vertexColours;
    std::vector<LightmapPatchEntry> patchTable;
};
