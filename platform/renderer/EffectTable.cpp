#include "EffectTable.h"

#include <cstring>
#include <strings.h>

namespace
{
// The parameter text a material hands its effect: its name, which may fill the field.
std::string MaterialText(const qMaterial& material)
{
    return std::string(material.name, strnlen(material.name, sizeof(material.name)));
}

#if defined(TESK_DRIVER_1_31)
// The first word of the text: tokens are separated by blanks and line ends.
std::string FirstWord(const std::string& text)
{
    const char* const separators = " \t\r\n";
    const size_t start = text.find_first_not_of(separators);
    if (start == std::string::npos)
        return std::string();
    const size_t end = text.find_first_of(separators, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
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

const EffectTable::Registration* EffectTable::Choose(const qMaterial& material, const std::string& text) const
{
#if defined(TESK_DRIVER_1_31)
    const std::string word = FirstWord(text);
    if (word.empty())
        return nullptr;
    for (const Registration& registration : registrations_)
        if (strcasecmp(registration.name.c_str(), word.c_str()) == 0)
            return &registration;
    return nullptr;
#else
    (void)text;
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
    const std::string text = MaterialText(*material);
    const Registration* chosen = Choose(*material, text);
    auto at = made_.find(material);
    if (at != made_.end())
    {
        Made& made = at->second;
        if (chosen && made.registration == chosen->name && made.factory == chosen->factory && made.text == text)
            return made.effect;
        // The material changed, or another one now lives at its address.
        Destroy(made);
        made_.erase(at);
    }
    if (!chosen)
        return nullptr;
    Made& made = made_[material];
    made.registration = chosen->name;
    made.factory = chosen->factory;
    made.text = text;
    made.effect = MakeEffect(chosen->factory, text);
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
        Destroy(entry);
}

void EffectTable::DestroyWhere(const std::string& registration)
{
    for (auto it = made_.begin(); it != made_.end();)
    {
        if (it->second.registration == registration)
        {
            Made entry = std::move(it->second);
            it = made_.erase(it);
            Destroy(entry);
        }
        else
        {
            ++it;
        }
    }
}

void EffectTable::Destroy(Made& made)
{
    if (!made.effect)
        return;
    made.effect->Release(0, 0);
    KillEffect(made.factory, made.text, &made.effect);
    made.effect = nullptr;
}
