/*
 * Counts the holders of each texture through two maps kept in step: byKey_ finds a texture by its
 * pixels' hash, byName_ its count and key on release.
 */
#include "SharedTextures.h"

#include <epoxy/gl.h>

unsigned SharedTextures::Acquire(const Key& key, const std::function<void()>& upload)
{
    auto found = byKey_.find(key);
    if (found != byKey_.end())
    {
        ++byName_[found->second].holders;
        glBindTexture(GL_TEXTURE_2D, found->second);
        return found->second;
    }
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    upload();
    byKey_[key] = texture;
    byName_[texture] = Held{key, 1};
    return texture;
}

bool SharedTextures::Release(unsigned texture)
{
    auto found = byName_.find(texture);
    // An unknown name changes nothing. With two holders, the first Release leaves one and returns
    // false.
    if (found == byName_.end() || --found->second.holders > 0)
        return false;
    byKey_.erase(found->second.key);
    byName_.erase(found);
    glDeleteTextures(1, &texture);
    return true;
}

void SharedTextures::Forget()
{
    byKey_.clear();
    byName_.clear();
}
