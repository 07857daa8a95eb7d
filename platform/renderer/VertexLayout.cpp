/*
 * Checks vertex formats and turns them into OpenGL attribute state. StreamVertexArrays::For
 * searches its cached entries by layout and record offset and returns a vertex array object, going
 * through Point when the entry is new or a stream's storage number has changed. Point binds the
 * stream buffers and has BindVertexLayout set the attribute slots. Create must hand over both
 * streams before the first For, since Point and the storage check read through them.
 */
#include "VertexLayout.h"

#include "ShaderProgram.h"

#include <cstring>
#include <epoxy/gl.h>

bool IsDrawableLayout(const VertexFormat& format)
{
    // Largest vertex the driver accepts: far above every layout the engine uses.
    constexpr int32_t kMaxStride = 1024;
    // Runs first because the offset limits below are measured from the stride.
    if (format.stride <= 0 || format.stride > kMaxStride)
        return false;
    const bool model = format.offsets[VertexFormat::kPosition] >= 0;
    const bool window = format.offsets[VertexFormat::kTransformedPosition] >= 0;
    // Equal flags mean neither position or both, and BindVertexLayout has one position slot to
    // fill.
    if (model == window)
        return false;
    const int32_t sizes[VertexFormat::kComponentCount] = {12, 16, 12, 4, 0, 8, 8, 8, 8, 8, 8, 8, 8};
    for (int component = 0; component < VertexFormat::kComponentCount; ++component)
    {
        const int32_t offset = format.offsets[component];
        // An offset of -1 alone marks an absent component. Subtracting the size avoids the
        // overflow that adding it to a huge offset could cause: with stride 32 and size 12, offset
        // 20 passes and 21 fails.
        if (offset < -1 || (offset >= 0 && offset > format.stride - sizes[component]))
            return false;
    }
    return true;
}

bool LayoutsMatch(const VertexFormat& a, const VertexFormat& b)
{
    return a.stride == b.stride && std::memcmp(a.offsets, b.offsets, sizeof(a.offsets)) == 0;
}

void SetAbsentComponentDefaults()
{
    for (GLuint slot = 0; slot < ShaderProgram::kRecord; ++slot)
        if (slot == ShaderProgram::kDiffuse)
            glVertexAttrib4f(slot, 1.0f, 1.0f, 1.0f, 1.0f);
        else
            glVertexAttrib4f(slot, 0.0f, 0.0f, 0.0f, 1.0f);
    // The record slot is an integer attribute, so its default needs the integer call; the float
    // call would leave its value undefined.
    glVertexAttribI4i(ShaderProgram::kRecord, 0, 0, 0, 0);
}

void BindVertexLayout(const VertexFormat& format, size_t base)
{
    struct Slot
    {
        int component;
        GLuint slot;
        GLint size;
        GLenum type;
        GLboolean normalized;
    };
    // Model positions supply three floats and GL fills in w as 1; transformed ones bring their own
    // fourth float.
    const bool transformed = format.offsets[VertexFormat::kTransformedPosition] >= 0;
    const Slot slots[] = {
        {transformed ? VertexFormat::kTransformedPosition : VertexFormat::kPosition, ShaderProgram::kPosition,
         transformed ? 4 : 3, GL_FLOAT, GL_FALSE},
        {VertexFormat::kNormal, ShaderProgram::kNormal, 3, GL_FLOAT, GL_FALSE},
        // 0xAARRGGBB words lie in memory as blue, green, red, alpha.
        {VertexFormat::kDiffuse, ShaderProgram::kDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE},
        {VertexFormat::kTexCoord0, ShaderProgram::kTexCoord0, 2, GL_FLOAT, GL_FALSE},
        {VertexFormat::kTexCoord0 + 1, ShaderProgram::kTexCoord1, 2, GL_FLOAT, GL_FALSE},
    };
    for (const Slot& s : slots)
    {
        const int32_t offset = format.offsets[s.component];
        if (offset < 0)
        {
            // A disabled slot reads the context's current value, which is what
            // SetAbsentComponentDefaults sets.
            glDisableVertexAttribArray(s.slot);
            continue;
        }
        glEnableVertexAttribArray(s.slot);
        glVertexAttribPointer(s.slot, s.size, s.type, s.normalized, format.stride,
                              reinterpret_cast<const void*>(base + static_cast<size_t>(offset)));
    }
}

void StreamVertexArrays::Create(const StreamBuffer* vertexStream, const StreamBuffer* indexStream)
{
    vertexStream_ = vertexStream;
    indexStream_ = indexStream;
}

void StreamVertexArrays::Destroy()
{
    // Needs the owning context current. The stream pointers stay, so For can build new objects
    // afterwards.
    for (const Entry& entry : entries_)
        glDeleteVertexArrays(1, &entry.vertexArray);
    entries_.clear();
}

void StreamVertexArrays::Forget()
{
    entries_.clear();
}

void StreamVertexArrays::Point(Entry& entry)
{
    // The vertex array comes first because it records the element buffer binding and the attribute
    // pointers, each of which captures the array buffer bound at that moment.
    glBindVertexArray(entry.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexStream_->GetName());
    BindVertexLayout(entry.format, 0);
    if (entry.recordOffset >= 0)
    {
        glEnableVertexAttribArray(ShaderProgram::kRecord);
        glVertexAttribIPointer(ShaderProgram::kRecord, 1, GL_INT, entry.format.stride,
                               reinterpret_cast<const void*>(static_cast<size_t>(entry.recordOffset)));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexStream_->GetName());
    entry.vertexStorage = vertexStream_->Storage();
    entry.indexStorage = indexStream_->Storage();
}

unsigned StreamVertexArrays::For(const VertexFormat& format, int32_t recordOffset)
{
    for (Entry& entry : entries_)
        if (entry.recordOffset == recordOffset && LayoutsMatch(entry.format, format))
        {
            // Unchanged storage returns the object without binding it, so callers must bind the
            // result themselves.
            if (entry.vertexStorage != vertexStream_->Storage() || entry.indexStorage != indexStream_->Storage())
                Point(entry);
            return entry.vertexArray;
        }
    Entry entry;
    entry.format = format;
    entry.recordOffset = recordOffset;
    glGenVertexArrays(1, &entry.vertexArray);
    Point(entry);
    entries_.push_back(entry);
    return entry.vertexArray;
}
