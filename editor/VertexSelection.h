#pragma once

#include "ViewEditRules.h"

#include <cstdint>
#include <vector>

//! One selected height vertex of the terrain, in the view's list of them, which keeps the
//! order they were selected in.
struct VertexSelection
{
    int32_t column;
    int32_t row;
    VertexSelection* next;
};

//! Frees every vertex of the list, which is then empty.
void FreeVertexSelection(VertexSelection*& list);

//! A brush press on the vertices: each is appended when it is not selected and taken out
//! when it is.
void ToggleVertices(VertexSelection*& list, const std::vector<GridCell>& vertices);
