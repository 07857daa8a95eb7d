#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace anim
{

//! How the layer reaches files: four operations the caller supplies, so model and clip
//! files come through whatever file layer (and archives) the program uses.
struct FileAccess
{
    //! Opens the named file for reading at its start; null when it cannot be opened.
    std::function<void*(const std::string& name)> open;
    //! Moves to offset bytes from the start; false when it cannot.
    std::function<bool(void* file, uint32_t offset)> seek;
    //! Reads exactly size bytes into buffer; false when fewer were read.
    std::function<bool(void* file, void* buffer, size_t size)> read;
    std::function<void(void* file)> close;
};

//! The largest file the layer reads.
constexpr uint32_t kMaxFileSize = 64u << 20;

//! The name of the file that holds what a data name refers to: data names animated models
//! and clips with ".grn", the files on disk are glTF binaries with ".glb".
std::string StoredFileName(const std::string& name);

//! Reads the whole glTF binary file StoredFileName(name) through access: its header gives
//! the length, the rest is read as one block. False, with why in error, when the file cannot
//! be opened or read, or is not a glTF binary of at most kMaxFileSize bytes.
bool ReadModelFile(const FileAccess& access, const std::string& name, std::vector<uint8_t>& bytes, std::string& error);

} // namespace anim
