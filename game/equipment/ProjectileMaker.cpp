#include "game/equipment/ProjectileMaker.h"

namespace
{
class NoProjectiles : public ProjectileMaker
{
public:
    PelletResult MakeBullet(const Vector3&, const Vector3&, int32_t, const AmmoInfo*, bool) override { return {}; }
    void MakeArrow(const Vector3&, const Vector3&, int32_t, const AmmoInfo*, float, float) override {}
};

NoProjectiles noProjectiles;
ProjectileMaker* current = &noProjectiles;
} // namespace

ProjectileMaker& GetProjectileMaker()
{
    return *current;
}

void SetProjectileMaker(ProjectileMaker* maker)
{
    current = maker ? maker : &noProjectiles;
}
