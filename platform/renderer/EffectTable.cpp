/*
 * Keeps the registered effect factories and the effects they made, at most one entry per material.
 * For picks a registration through Choose and returns the stored effect while registration,
 * factory and name text are unchanged; otherwise it drops the entry through Forget and makes a new
 * one. Entries also end when their registration is replaced or removed, when a watched material
 * reports its end, or with the table.
 */
#include "EffectTable.h"

#include <cstring>
#include <iterator>
#include <strings.h>

namespace
{
#if defined(TESK_DRIVER_1_31)
bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
#endif

qShader* MakeEffect(EffectFactory factory, const std::string& text)
{
#if defined(TESK_DRIVER_1_31)
    return factory(text.c_str(), 0, nullptr);
#else
    return factory(text.c_str(), nullptr);
#endif
}

void KillEffect(EffectFactory factory, const std::string& text, qShader** effect)
{
#if defined(TESK_DRIVER_1_31)
    factory(text.c_str(), 0, effect);
#else
    factory(text.c_str(), effect);
#endif
}
} // namespace

EffectTable::~EffectTable()
{
    DestroyEffects();
}

int32_t EffectTable::Register(EffectFactory factory, const char* name)
{
    if (!factory || !name)
        return -1;
    for (Registration& registration : registrations_)
        if (strcasecmp(registration.name.c_str(), name) == 0)
        {
            // Effects of the old factory go before it is replaced; the next For makes new ones.
            DestroyWhere(registration.name);
            registration.factory = factory;
            return 0;
        }
    registrations_.push_back(Registration{name, factory});
    return 0;
}

int32_t EffectTable::Unregister(const char* name)
{
    if (!name)
        return -1;
    for (auto it = registrations_.begin(); it != registrations_.end(); ++it)
        if (strcasecmp(it->name.c_str(), name) == 0)
        {
            DestroyWhere(it->name);
            registrations_.erase(it);
            return 0;
        }
    return -1;
}

const EffectTable::Registration* EffectTable::Choose(const qMaterial& material, size_t length) const
{
#if defined(TESK_DRIVER_1_31)
    // The first word of the name: tokens are separated by blanks and line ends.
    const char* word = material.name;
    // The scan stops at length because a terminator may be missing. A name of " Glow 2" gives the
    // word Glow, which matches a registration named glow but not one named glowing.
    const char* const end = material.name + length;
    while (word != end && IsSeparator(*word))
        ++word;
    const char* wordEnd = word;
    while (wordEnd != end && !IsSeparator(*wordEnd))
        ++wordEnd;
    const size_t wordLength = static_cast<size_t>(wordEnd - word);
    if (wordLength == 0)
        return nullptr;
    for (const Registration& registration : registrations_)
        if (registration.name.size() == wordLength && strncasecmp(registration.name.c_str(), word, wordLength) == 0)
            return &registration;
    return nullptr;
#else
    (void)length;
    // The index counts from 1 in registration order: 1 takes registrations_[0], while 0 or a
    // number past the end takes none. Unregister moves later entries down by one.
    const int32_t k = material.effectIndex;
    if (k < 1 || static_cast<size_t>(k) > registrations_.size())
        return nullptr;
    return &registrations_[static_cast<size_t>(k) - 1];
#endif
}

qShader* EffectTable::For(qDevice* device, qMaterial* material)
{
    if (!material || registrations_.empty())
        return nullptr;
    // The name is the parameter text; it may fill its field without a terminator.
    const size_t length = strnlen(material->name, sizeof(material->name));
    const Registration* chosen = Choose(*material, length);
    auto at = made_.find(material);
    if (at != made_.end())
    {
        // The whole text counts, so changing a parameter after the first word also makes a new
        // effect.
        const Made& made = at->second;
        if (chosen && made.registration == chosen->name && made.factory == chosen->factory &&
            made.text.compare(0, std::string::npos, material->name, length) == 0)
            return made.effect;
        // The material changed, or another one now lives at its address without the old
        // one having told of its end.
        Forget(at);
    }
    if (!chosen)
        return nullptr;
    Made& made = made_[material];
    // A watcher already in place is left alone. Such an entry hears nothing of the material's end,
    // and a reused address shows only through the comparison above.
    if (material->watch.watcher == nullptr)
    {
        material->watch.watcher = this;
        made.watched = true;
    }
    made.registration = chosen->name;
    made.factory = chosen->factory;
    made.text.assign(material->name, length);
    // A null result is stored as well, so a factory that fails is not asked again until the entry
    // is dropped.
    made.effect = MakeEffect(chosen->factory, made.text);
    if (made.effect)
        made.effect->Init(device, material->texture, made.text.c_str(), 0);
    return made.effect;
}

void EffectTable::DestroyEffects()
{
    // Taken out first: a factory may reach back into the device while it runs.
    auto made = std::move(made_);
    made_.clear();
    for (auto& [material, entry] : made)
    {
        if (entry.watched)
            material->watch.watcher = nullptr;
        Destroy(entry);
    }
}

void EffectTable::DestroyWhere(const std::string& registration)
{
    for (auto it = made_.begin(); it != made_.end();)
    {
        // Forget erases the entry and so invalidates its iterator; the next one is taken first.
        auto next = std::next(it);
        if (it->second.registration == registration)
            Forget(it);
        it = next;
    }
}

void EffectTable::Forget(std::unordered_map<qMaterial*, Made>::iterator at)
{
    qMaterial* material = at->first;
    // The entry leaves the table before its effect is destroyed, so a factory that calls back does
    // not find it.
    Made entry = std::move(at->second);
    made_.erase(at);
    // Clears the watcher only where it is still this table.
    if (entry.watched && material->watch.watcher == this)
        material->watch.watcher = nullptr;
    Destroy(entry);
}

void EffectTable::MaterialGone(qMaterial* material)
{
    // Its name and fields are still there; only the table's entry is looked at.
    material->watch.watcher = nullptr;
    auto at = made_.find(material);
    if (at != made_.end())
        Forget(at);
}

void EffectTable::Destroy(Made& made)
{
    if (!made.effect)
        return;
    // Release has to come before the factory call, which gets the address of the effect pointer
    // where MakeEffect passes null.
    made.effect->Release(0, 0);
    KillEffect(made.factory, made.text, &made.effect);
    made.effect = nullptr;
}
