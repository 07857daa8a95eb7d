#include "game/hunt/Creature.h"

#include "game/platform/GrannyModel.h"

int32_t Creature::NoiseLevel = 0;
int32_t Creature::ScentLevel = 0;
uint8_t Creature::HunterVisible = 0;

bool Creature::Render(qDevice* device)
{
    visible = model != nullptr && model->Render(device);
    return visible != 0;
}

void Creature::GetHeadPosition(Vector3* out)
{
    *out = Vector3{};
    if (!model)
        return;
    const int32_t bone = model->GetBoneIndex("Bip01 Head");
    if (bone >= 0)
        model->GetBonePosition(bone, out);
}
