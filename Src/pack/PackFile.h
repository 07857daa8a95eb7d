#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

// The file layer: every loader opens its data through these functions. A path that does not
// open as a plain file is looked for inside an archive that stands in place of one of its
// folders ("Objects/Trees/oak.tesk" inside "Objects.za" or "Objects/Trees.za"). The layer only
// reads. Every function accepts a null handle.

//! An open file: a plain file, or a member of a cached archive.
struct PackFile
{
    FILE* plainFile = nullptr;                    //!< set for a plain file
    FILE* archiveFile = nullptr;                  //!< the cached archive's stream, shared by all its members
    z_stream inflateStream{};                     //!< raw inflate of a deflated member; its state stays null otherwise
    std::unique_ptr<unsigned char[]> inputBuffer; //!< compressed input of a deflated member
    uint32_t localHeaderOffset = 0;
    uint32_t dataOffset = 0;       //!< where the member's data begins in the archive
    uint32_t compressedSize = 0;   //!< for a plain file, its length
    uint32_t uncompressedSize = 0; //!< the file's length, however it was opened
    uint32_t position = 0;         //!< bytes of the member delivered so far
    uint16_t method = 0;           //!< 0 stored, 8 deflated
    uint32_t inputTaken = 0;       //!< compressed bytes taken from the archive so far
    bool streamEnded = false;      //!< inflate reported the end of the deflate data
    bool broken = false;           //!< the member's data proved corrupt: nothing more is delivered
};

//! Sets the archive extension (with its dot) and returns 1; a text longer than the current
//! extension changes nothing and returns 0. The extension starts as ".zip".
int PackSetExtension(const char* extension);

//! Opens path for reading with mode ("rb" or "rt", which only plain files use; archive
//! members are always binary). Backslashes in path are read as '/', and a name that does not
//! exist as written is looked up without regard to letter case. Null when nothing opens.
PackFile* PackOpen(const char* path, const char* mode);

//! Reads up to itemCount items of itemSize bytes and returns the number of whole items.
size_t PackRead(void* destination, size_t itemSize, size_t itemCount, PackFile* file);

//! The rest of the file, read in pieces up to its end: the size an archive's directory gives
//! is outside input, so it decides no allocation. Empty for a null handle.
std::vector<uint8_t> PackReadAll(PackFile* file);

//! Reads one line, its newline included, of at most capacity - 1 characters, and terminates
//! it. Null when no character could be read.
char* PackGets(char* destination, int capacity, PackFile* file);

//! Nonzero at the end of the file, and for a null handle.
int PackEof(PackFile* file);

//! Positions the file as fseek does and returns 0 on success. Members of archives are
//! positioned only in the game's build (not relative to their end).
int PackSeek(PackFile* file, long offset, int origin);

//! Closes the file and frees the handle; -1 for a null handle. Archives stay open.
int PackClose(PackFile* file);

//! The case-blind hash by which archives and their members are found.
uint32_t PackNameHash(const char* text);
