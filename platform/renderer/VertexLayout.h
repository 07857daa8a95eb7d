#pragma once

#include "driver/VertexFormat.h"

#include <cstddef>

// Whether vertices of the format can be drawn: a stride, exactly one kind of position,
// and every component inside the vertex.
bool IsDrawableLayout(const VertexFormat& format);

// Points the shader attribute slots at vertices laid out as the format, starting at byte
// offset base of the bound array buffer. Absent components read their defaults (white
// diffuse, zero normal and texture coordinates).
void BindVertexLayout(const VertexFormat& format, size_t base);
