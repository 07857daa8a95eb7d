#pragma once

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

    // The buffers every array object reads (their names stay while the storage changes).
    void Create(unsigned vertexBuffer, unsigned indexBuffer);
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
    };
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::vector<Entry> entries_;
};
