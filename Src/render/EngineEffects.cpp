#include "render/EngineEffects.h"

#include "render/MipEffects.h"
#include "render/TexAnim.h"
#include "render/UVEffects.h"

#include <cstring>

namespace
{
// The factory of every effect class: deletes through kill, or makes a fresh object whose
// name field holds the start of the text.
template <class Effect> qShader* MakeOrKill(const char* text, qShader** kill)
{
    if (kill != nullptr)
    {
        delete *kill;
        *kill = nullptr;
        return nullptr;
    }
    Effect* effect = new Effect;
    effect->enabled = 1;
    std::memset(effect->name, 0, sizeof(effect->name));
    if (text != nullptr)
        std::memcpy(effect->name, text, strnlen(text, sizeof(effect->name)));
    return effect;
}

#if defined(TESK_DRIVER_1_31)
template <class Effect> qShader* Factory(const char* text, int32_t value, qShader** kill)
{
    qShader* effect = MakeOrKill<Effect>(text, kill);
    if (effect != nullptr)
        effect->value = value;
    return effect;
}
#else
template <class Effect> qShader* Factory(const char* text, qShader** kill)
{
    return MakeOrKill<Effect>(text, kill);
}
#endif
} // namespace

const EngineEffect kEngineEffects[kEngineEffectCount] = {
    {"uvscroll", Factory<UVScroll>}, {"uvswirl", Factory<UVSwirl>},   {"texanim", Factory<TexAnim>},
    {"alpharef", Factory<AlphaRef>}, {"nomipmap", Factory<NoMipMap>},
};
