#pragma once

#include "StreamBuffer.h"
#include "driver/VertexFormat.h"

#include <cstddef>
#include <vector>

// Whether vertices of the format can be drawn: a stride, exactly one kind of position,
// and every component inside the vertex.
bool IsDrawableLayout(const VertexFormat& format);

// Whether two formats lay their vertices out alike.
bool LayoutsMatch(const VertexFormat& a, const VertexFormat& b);

// Sets the values that vertex components absent from a layout read: white diffuse, zero
// normal and texture coordinates. They are context state, shared by every vertex array.
void SetAbsentComponentDefaults();

// Points the attribute slots of the bound vertex array object at vertices laid out as the
// format, starting at byte offset base of the bound array buffer; slots of absent
// components read their defaults.
void BindVertexLayout(const VertexFormat& format, size_t base);

// Vertex array objects over a vertex and an index stream buffer, one per vertex layout,
// made on first use. Vertices of a draw lie at a multiple of the stride in the stream, so
// one array object serves every draw of its layout.
class StreamVertexArrays
{
public:
    StreamVertexArrays() = default;
    ~StreamVertexArrays() = default;
    StreamVertexArrays(const StreamVertexArrays&) = delete;
    StreamVertexArrays& operator=(const StreamVertexArrays&) = delete;

    // The streams every array object reads; an array object is pointed at their current
    // buffers again when they have had new storage since it was last handed out.
    void Create(const StreamBuffer* vertexStream, const StreamBuffer* indexStream);
    // Deletes the array objects (the context is current).
    void Destroy();
    // Forgets the array objects of a context that is gone, without deleting them.
    void Forget();

    // The array object for the layout, with each vertex's record number (an int32) at
    // recordOffset when that is not negative. May leave it bound.
    unsigned For(const VertexFormat& format, int32_t recordOffset = -1);

private:
    struct Entry
    {
        VertexFormat format;
        int32_t recordOffset = -1;
        unsigned vertexArray = 0;
        unsigned vertexStorage = 0;
        unsigned indexStorage = 0;
    };
    void Point(Entry& entry);

    const StreamBuffer* vertexStream_ = nullptr;
    const StreamBuffer* indexStream_ = nullptr;
    std::vector<Entry> entries_;
};
