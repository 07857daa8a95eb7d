/*
 * Parses glTF binaries with tinygltf while keeping it away from other files, and gives
 * bounds-checked access to the numbers inside. ParseGltf checks size and nesting depth first, then
 * installs callbacks that refuse file access and leave pictures encoded, and finally parses into
 * the caller's model. AccessorReader works on such a model: Open validates the path from accessor
 * through buffer view to buffer once, and Float and Unsigned then read without further checks. The
 * reader points into the model's buffers, so the model must outlive it and stay unchanged.
 */
#include "platform/anim/GltfDocument.h"

#include "platform/anim/FileAccess.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace anim
{

namespace
{
// Reports each path as absent, so tinygltf's lookup of files next to the document finds nothing.
bool NoFileExists(const std::string&, void*)
{
    return false;
}
std::string KeepPath(const std::string& path, void*)
{
    return path;
}
// Fails the load of a file outside the document and names its path, so the reason reaches
// ParseGltf's error text.
bool RefuseRead(std::vector<unsigned char>*, std::string* error, const std::string& path, void*)
{
    if (error)
        *error += "the file refers to " + path + " outside itself\n";
    return false;
}
bool RefuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*)
{
    return false;
}

//! Keeps an embedded picture encoded: it is decoded later, after its size has been checked.
//! tinygltf hands the picture's buffer view without checking that it lies in its buffer, so
//! that is checked here before a byte of it is touched.
bool KeepPictureEncoded(tinygltf::Image* image, const int index, std::string* error, std::string*, int, int,
                        const unsigned char* bytes, int size, void* user)
{
    if (image->bufferView >= 0)
    {
        // The user pointer is the model being parsed, as handed to SetImageLoader in ParseGltf.
        const auto* model = static_cast<const tinygltf::Model*>(user);
        const tinygltf::BufferView& view = model->bufferViews[static_cast<size_t>(image->bufferView)];
        const tinygltf::Buffer& buffer = model->buffers[static_cast<size_t>(view.buffer)];
        // The offset is compared first so that the subtraction cannot wrap. In a buffer of 100
        // bytes, a view at 90 with length 20 fails because only 10 bytes remain.
        if (view.byteOffset > buffer.data.size() || view.byteLength > buffer.data.size() - view.byteOffset)
        {
            if (error)
                *error += "picture " + std::to_string(index) + " lies past the end of its buffer\n";
            return false;
        }
    }
    if (size < 0)
        return false;
    image->image.assign(bytes, bytes + size);
    // Tells later users of the image that it holds the encoded file bytes and not pixels.
    image->as_is = true;
    return true;
}

//! glTF documents nest a few levels deep; the parser walks nested values recursively, so a
//! document nested deeper than this is refused before it is parsed.
constexpr int kMaxJsonDepth = 64;

//! Whether the JSON chunk of a glTF binary nests arrays and objects at most kMaxJsonDepth
//! deep. A file whose chunk cannot be found passes: the parser refuses it.
bool ShallowEnough(const uint8_t* bytes, size_t size)
{
    // The JSON text starts at byte 20, after the 12-byte file header and the 8-byte chunk header,
    // whose first four bytes give the chunk's length.
    if (size < 20)
        return true;
    const size_t length = static_cast<size_t>(bytes[12]) | static_cast<size_t>(bytes[13]) << 8 |
                          static_cast<size_t>(bytes[14]) << 16 | static_cast<size_t>(bytes[15]) << 24;
    const uint8_t* text = bytes + 20;
    // The stated length may exceed what is there, so the scan stops at the end of the bytes at the
    // latest.
    const size_t end = std::min(length, size - 20);
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < end; ++i)
    {
        const uint8_t c = text[i];
        if (inString)
        {
            // Skips the character after a backslash, so an escaped quote does not end the string.
            // Brackets inside strings must not count towards the depth.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            // 64 open levels pass; opening the 65th refuses the document.
            if (++depth > kMaxJsonDepth)
                return false;
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

size_t ComponentSize(int type)
{
    switch (type)
    {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return 4;
    default:
        return 0;
    }
}

// Translates a tinygltf component type into its ComponentMask bit. Types without a bit, such as
// the signed integers, give 0 and so match no mask in AccessorReader::Open.
unsigned ComponentBit(int type)
{
    switch (type)
    {
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return kFloats;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return kUnsignedBytes;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return kUnsignedShorts;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        return kUnsignedInts;
    default:
        return 0;
    }
}
} // namespace

bool ParseGltf(const uint8_t* bytes, size_t size, tinygltf::Model& model, std::string& error)
{
    // Clears what an earlier parse may have left, so the early refusals below also return an empty
    // model.
    model = tinygltf::Model();
    if (size > kMaxFileSize)
    {
        error = "the file is too large";
        return false;
    }
    // Must come before the parser runs: its recursion on a deeply nested document could exhaust
    // the stack, which the catch below could not handle.
    if (!ShallowEnough(bytes, size))
    {
        error = "the document nests more than " + std::to_string(kMaxJsonDepth) + " levels deep";
        return false;
    }
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&NoFileExists, &KeepPath, &RefuseRead, &RefuseWrite, nullptr});
    // The model passed here must be the same object that LoadBinaryFromMemory fills, since
    // KeepPictureEncoded looks up buffer views in it.
    loader.SetImageLoader(&KeepPictureEncoded, &model);
    std::string errors, warnings;
    bool parsed = false;
    try
    {
        // The cast loses nothing, because size was limited to kMaxFileSize above.
        parsed = loader.LoadBinaryFromMemory(&model, &errors, &warnings, bytes, static_cast<unsigned int>(size));
    }
    catch (const std::exception& exception)
    {
        // Turns an exception into an ordinary failure: parsed is still false, so the text ends up
        // in error.
        errors += exception.what();
    }
    if (!parsed)
    {
        // Trailing line breaks are cut so that the message reads as a single phrase when a caller
        // adds the file name.
        while (!errors.empty() && (errors.back() == '\n' || errors.back() == ' '))
            errors.pop_back();
        error = errors.empty() ? "not a well-formed glTF binary file" : errors;
        model = tinygltf::Model();
        return false;
    }
    return true;
}

bool AccessorReader::Open(const tinygltf::Model& model, int index, int type, unsigned components, const char* what,
                          std::string& error)
{
    const std::string name = std::string(what) + " (accessor " + std::to_string(index) + ")";
    if (!InRange(index, model.accessors.size()))
    {
        error = std::string(what) + " names a missing accessor";
        return false;
    }
    const tinygltf::Accessor& accessor = model.accessors[static_cast<size_t>(index)];
    if (accessor.sparse.isSparse)
    {
        error = name + " is sparse, which is not supported";
        return false;
    }
    // The element type must match exactly, while one shared bit is enough for the component type.
    // This also leaves only component types that have a known, non-zero size.
    if (accessor.type != type || (ComponentBit(accessor.componentType) & components) == 0)
    {
        error = name + " has the wrong element or component type";
        return false;
    }
    if (!InRange(accessor.bufferView, model.bufferViews.size()))
    {
        error = name + " has no buffer view";
        return false;
    }
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(accessor.bufferView)];
    if (!InRange(view.buffer, model.buffers.size()))
    {
        error = name + " lies in a missing buffer";
        return false;
    }
    const std::vector<unsigned char>& buffer = model.buffers[static_cast<size_t>(view.buffer)].data;

    componentType = accessor.componentType;
    componentSize = ComponentSize(componentType);
    const size_t elementSize = componentSize * static_cast<size_t>(tinygltf::GetNumComponentsInType(type));
    // A stride of 0 means that the elements are packed without gaps. Interleaved data gives its
    // own stride, such as 32 bytes between 12-byte float triples.
    stride = view.byteStride ? view.byteStride : elementSize;
    count = accessor.count;
    normalized = accessor.normalized;
    // Every size here is bounded by the buffer before it takes part in a product.
    const bool viewFits = view.byteOffset <= buffer.size() && view.byteLength <= buffer.size() - view.byteOffset;
    // The last element needs only its own size, not a full stride. With stride 32 and elements of
    // 12 bytes, 3 elements take 2 * 32 + 12 = 76 bytes, which must fit in the view after the
    // accessor's offset. The count of 0 is handled apart because count - 1 would wrap.
    const bool fits = viewFits && stride >= elementSize && accessor.byteOffset <= view.byteLength &&
                      (count == 0 || (count <= view.byteLength && stride <= view.byteLength &&
                                      (count - 1) * stride + elementSize <= view.byteLength - accessor.byteOffset));
    if (!fits)
    {
        error = name + " lies past the end of its buffer";
        // Keeps a loop over Count from reading elements that failed the check.
        count = 0;
        return false;
    }
    data = buffer.data() + view.byteOffset + accessor.byteOffset;
    return true;
}

// Finds the component by stride and size, then converts it by the stored type. The caller must
// keep i below Count and c within the element type, since nothing is checked here. A normalised
// byte of 255 or short of 65535 gives exactly 1.
float AccessorReader::Float(size_t i, int c) const
{
    const uint8_t* at = data + i * stride + static_cast<size_t>(c) * componentSize;
    switch (componentType)
    {
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
    {
        float value;
        // Copied byte by byte because offset and stride need not align the value for a direct
        // float read.
        std::memcpy(&value, at, 4);
        return value;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return normalized ? at[0] / 255.0f : at[0];
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
    {
        uint16_t value;
        std::memcpy(&value, at, 2);
        return normalized ? value / 65535.0f : value;
    }
    default:
        // Unsigned ints are converted by value whether or not the accessor is normalised; above
        // 2^24 a float can no longer hold each of them exactly.
        return static_cast<float>(Unsigned(i, c));
    }
}

// Chooses the width by component size alone, so on a float accessor it would return the raw bits
// and not the number. The same limits on i and c hold as for Float.
uint32_t AccessorReader::Unsigned(size_t i, int c) const
{
    const uint8_t* at = data + i * stride + static_cast<size_t>(c) * componentSize;
    switch (componentSize)
    {
    case 1:
        return at[0];
    case 2:
    {
        uint16_t value;
        std::memcpy(&value, at, 2);
        return value;
    }
    default:
    {
        uint32_t value;
        std::memcpy(&value, at, 4);
        return value;
    }
    }
}

} // namespace anim
