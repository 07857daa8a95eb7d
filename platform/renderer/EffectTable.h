#pragma once

#include "driver/qMaterial.h"
#include "driver/qShader.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The effect factories the engine registered, by name, and the effect each material uses.
// In interface 1.31 a material uses the effect named by the first word of its name (without
// regard to case); in 1.281 its effect index k >= 1 selects the k-th registration. Either
// way the material's name is the effect's parameter text, and each material gets its effect
// made and initialised once, on its first draw. Effects are released and handed back to the
// factory that made them when their registration goes, when the material's name or choice
// of effect changes, when the material is destroyed, and when DestroyEffects is called.
class EffectTable final : private qMaterialWatcher
{
public:
    EffectTable() = default;
    ~EffectTable();
    EffectTable(const EffectTable&) = delete;
    EffectTable& operator=(const EffectTable&) = delete;

    // Registers the factory under the name, replacing (and destroying the effects of) an
    // earlier one of the same name. Status >= 0 on success.
    int32_t Register(EffectFactory factory, const char* name);
    // Destroys the effects of the name's factory and forgets it; -1 for an unknown name.
    int32_t Unregister(const char* name);

    // The material's effect, made on first use with the device; null when it has none.
    qShader* For(qDevice* device, qMaterial* material);

    // Releases and destroys every effect made; the registrations stay.
    void DestroyEffects();

private:
    struct Registration
    {
        std::string name;
        EffectFactory factory;
    };
    // One material's effect (null when the factory made none) and what it was made from.
    struct Made
    {
        std::string registration;
        EffectFactory factory = nullptr;
        std::string text;
        qShader* effect = nullptr;
        // This table is the material's watcher (another device's may be, drawing it too),
        // so the material is alive while the entry is.
        bool watched = false;
    };

    // The registration the material asks for; length is that of its name.
    const Registration* Choose(const qMaterial& material, size_t length) const;
    void DestroyWhere(const std::string& registration);
    // Takes the material's entry out and destroys its effect.
    void Forget(std::unordered_map<qMaterial*, Made>::iterator at);
    static void Destroy(Made& made);
    void MaterialGone(qMaterial* material) override;

    std::vector<Registration> registrations_;
    std::unordered_map<qMaterial*, Made> made_;
};
