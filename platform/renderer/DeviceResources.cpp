/*
 * Creates lights for the caller and keeps effects_, a list of named effect factories. Names match
 * without regard to case, and registering a name again swaps its factory in place, so the list
 * keeps its order.
 */
#include "GlDevice.h"

#include "GlLight.h"

#include <strings.h>

void GlDevice::CreateLight(qLight** out)
{
    if (out)
        *out = new GlLight();
}

int32_t GlDevice::GetMaxLights()
{
    return 8;
}

int32_t GlDevice::RegisterEffect(EffectFactory factory, const char* name)
{
    if (!factory || !name)
        return -1;
    for (Effect& effect : effects_)
        if (strcasecmp(effect.name.c_str(), name) == 0)
        {
            effect.factory = factory;
            return 0;
        }
    effects_.push_back(Effect{name, factory});
    return 0;
}

#if defined(TESK_DRIVER_1_31)
int32_t GlDevice::UnregisterEffect(const char* name)
{
    if (!name)
        return -1;
    for (auto it = effects_.begin(); it != effects_.end(); ++it)
        if (strcasecmp(it->name.c_str(), name) == 0)
        {
            // Returns right after the erase, which makes the iterator invalid.
            effects_.erase(it);
            return 0;
        }
    return -1;
}

void GlDevice::SetEffectParam(const char* effect, int32_t index, const char* text)
{
    // The driver provides no effects of its own yet; parameters of unknown effects are ignored.
    (void)effect;
    (void)index;
    (void)text;
}
#endif
