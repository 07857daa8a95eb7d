#pragma once

#include <cstdint>
#include <vector>

//! A block of tiles painted together: width by height tile numbers, row by row. The first
//! number names the group and its file.
struct TileGroup
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int32_t> ids;
    TileGroup* next = nullptr;
};

//! The map's tile groups, newest first.
class TileGroupList
{
public:
    TileGroupList() = default;
    ~TileGroupList() { Clear(); }
    TileGroupList(const TileGroupList&) = delete;
    TileGroupList& operator=(const TileGroupList&) = delete;

    //! A new group at the head of the list holding the ids.
    TileGroup* Add(int32_t width, int32_t height, std::vector<int32_t> ids);
    //! Unlinks and frees the group; nothing for a group not in the list.
    void Remove(TileGroup* group);
    //! The first group whose ids hold the tile, or null.
    TileGroup* Find(int32_t tile) const;
    //! Frees every group.
    void Clear();
    TileGroup* First() const { return head; }

private:
    TileGroup* head = nullptr;
};
