#pragma once

// Inside the layer only: a glTF binary parsed by tinygltf, and checked reads of its
// accessors. Nothing a file gives is used before it has been checked here or by the reader
// that asks for it.

#include <tiny_gltf.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace anim
{

//! Parses a glTF binary held in bytes. Other files are never opened: a buffer kept outside
//! the file is an error, a picture kept outside it keeps only its name (Image::uri).
//! Embedded pictures are left encoded in Image::image (as_is). False, with why in error,
//! for anything that is not a well-formed glTF binary.
bool ParseGltf(const uint8_t* bytes, size_t size, tinygltf::Model& model, std::string& error);

//! Which component types an accessor may use.
enum ComponentMask : unsigned
{
    kFloats = 1,
    kUnsignedBytes = 2,
    kUnsignedShorts = 4,
    kUnsignedInts = 8,
};

//! Reads the elements of one accessor after checking that all of them lie inside their
//! buffer view and buffer.
class AccessorReader
{
public:
    //! Opens accessor index, which must have the element type (TINYGLTF_TYPE_*) and one of
    //! the component types. what names the accessor's use in the error text.
    bool Open(const tinygltf::Model& model, int index, int type, unsigned components, const char* what,
              std::string& error);

    size_t Count() const { return count; }
    //! Component c of element i as a float: floats as stored, integers normalised to 0..1
    //! when the accessor says so, else as their value.
    float Float(size_t i, int c) const;
    //! Component c of element i of an integer accessor.
    uint32_t Unsigned(size_t i, int c) const;

private:
    const uint8_t* data = nullptr;
    size_t count = 0;
    size_t stride = 0;
    int componentType = 0;
    size_t componentSize = 0;
    bool normalized = false;
};

//! Whether index names an element of a list of size entries.
inline bool InRange(int index, size_t size)
{
    return index >= 0 && static_cast<size_t>(index) < size;
}

} // namespace anim
