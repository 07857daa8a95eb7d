#include "ShotFixture.h"

#include "game/hunt/ChildList.h"
#include "support/HuntDataFiles.h"
#include "tools/model/ModelShapes.h"

#include <cstring>
#include <filesystem>

void ShotTest::SetUp()
{
    CreatureTest::SetUp();
    // A fatal assertion in the base SetUp leaves just that function, so the failure has to be
    // asked for here.
    if (HasFatalFailure())
        return;
    host.device.files["GameData/bulletm.tga"] = PictureFile{32, 32, kFormatARGB32, true};
    for (const char* sound : {"ArrowSwoosh", "ArrowHitA", "ArrowHit01", "ArrowHit02", "ArrowHit03"})
        WriteSilentWav(std::string("Sound/") + sound + ".wav");
    std::filesystem::create_directories("Objects/Arrow");
    ModelFile arrow;
    arrow.visuals.push_back(ArrowModel("Arrow"));
    ASSERT_TRUE(arrow.Save("Objects/Arrow/arrow.tesk"));

    ammo.id = 7;
    std::strcpy(ammo.name, "Test round");
    ammo.muzzleSpeed = 2000.0f;
    ammo.speedAtRange = 1000.0f;
    ammo.weight = 100.0f;
    ammo.pellets = 1;
    ammo.damage = 100;
    ammo.referenceRange = 100;
    deer.damageFactor = 1.0f;
    counting.career.shotsHit = 0;
    counting.career.cleanKills = 0;
}

void ShotTest::TearDown()
{
    delete counting.projectiles;
    counting.projectiles = nullptr;
    // The list holds raw pointers, so unlink them before clear() frees the animals.
    for (auto& animal : standIns)
        counting.ambientAnimals.Remove(animal.get());
    standIns.clear();
    while (counting.creatures.head)
        counting.creatures.Remove(counting.creatures.head->item);
    CreatureTest::TearDown();
}

void ShotTest::SeeAround(const Vector3& point)
{
    terrain->SetCamera(point, 4000.0f);
    terrain->terrain->BuildVisibleSet();
}

StandInAnimal* ShotTest::AddStandIn(float distance)
{
    standIns.push_back(std::make_unique<StandInAnimal>(distance));
    counting.ambientAnimals.AddHead(standIns.back().get());
    return standIns.back().get();
}

void ShotTest::Refresh(Creature* creature)
{
    creature->qFrame::Update(0.0f);
    for (qListNode<qFrame>* child = creature->children.head; child; child = child->next)
        child->item->UpdateTree(0.0f);
}
