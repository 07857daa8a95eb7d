#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

// OpenGL textures that bitmaps with the same pixels share (a picture every placed object
// of a kind loads for itself), found by a 128-bit hash of what goes up. A texture is never
// changed once made: a bitmap whose pixels change lets go of it and finds (or makes)
// another. The last holder to let go deletes it.
class SharedTextures
{
public:
    struct Key
    {
        uint64_t low = 0;
        uint64_t high = 0;
        bool operator==(const Key& other) const { return low == other.low && high == other.high; }
    };

    // The texture for the key, one more holder. When there is none, a texture is made,
    // bound to GL_TEXTURE_2D of the active unit and filled by upload. Leaves it bound.
    unsigned Acquire(const Key& key, const std::function<void()>& upload);
    // One holder less; the last one deletes the texture and true is returned.
    bool Release(unsigned texture);
    // Forgets every texture of a context that is gone, without deleting them.
    void Forget();
    size_t Count() const { return byName_.size(); }

private:
    struct KeyHash
    {
        size_t operator()(const Key& key) const { return static_cast<size_t>(key.low ^ (key.high * 31)); }
    };
    struct Held
    {
        Key key;
        int holders = 0;
    };
    std::unordered_map<Key, unsigned, KeyHash> byKey_;
    std::unordered_map<unsigned, Held> byName_;
};
