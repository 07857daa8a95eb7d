#pragma once

// A set of pointers for a pass that meets items more than once and acts on the first
// meeting: open addressing in one array that is emptied, not freed, between passes, so a
// pass allocates nothing once the table has grown to the largest pass.

#include <cstddef>
#include <cstdint>
#include <vector>

class PointerSet
{
public:
    //! Empties the set, keeping its room.
    void Clear()
    {
        if (count_ > 0)
            slots_.assign(slots_.size(), nullptr);
        count_ = 0;
    }

    //! Adds the pointer (not null); false when it was there already.
    bool Insert(const void* item)
    {
        if ((count_ + 1) * 2 > slots_.size())
            Grow();
        const size_t mask = slots_.size() - 1;
        for (size_t at = Hash(item) & mask;; at = (at + 1) & mask)
        {
            if (slots_[at] == item)
                return false;
            if (slots_[at] == nullptr)
            {
                slots_[at] = item;
                ++count_;
                return true;
            }
        }
    }

    size_t Count() const { return count_; }

private:
    static size_t Hash(const void* item)
    {
        // Fibonacci hashing spreads the aligned addresses over the table.
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(item) >> 3) * 0x9E3779B97F4A7C15ull >> 16);
    }

    void Grow()
    {
        std::vector<const void*> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, nullptr);
        count_ = 0;
        for (const void* item : old)
            if (item != nullptr)
                Insert(item);
    }

    std::vector<const void*> slots_;
    size_t count_ = 0;
};
