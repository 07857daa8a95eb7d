// The characters an area load places: the rival hunter of a new hunt beside the hunter, and
// the people at their marker objects.
#include "core/Random.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/PersonNpc.h"
#include "game/hunt/RivalHunter.h"
#include "game/hunt/SpeciesInfo.h"
#include "props/qTerrainObject.h"
#include "terrain/AreaInstance.h"

#include <cstring>
#include <memory>

namespace
{
constexpr const char* kRivalSpecies = "Rival Hunter";
constexpr float kRivalDistance = 10.0f;
} // namespace

void HuntSession::PlaceRival()
{
    SpeciesInfo* kind = nullptr;
    for (qListNode<SpeciesInfo>* node = species.head; node && !kind; node = node->next)
        if (std::strcmp(node->item->name, kRivalSpecies) == 0)
            kind = node->item;
    if (!kind || !hunter)
        return;
    auto rival = std::make_unique<RivalHunter>();
    // Without the rival's model in this area there is no rival to place.
    if (!rival->Load(kind))
        return;
    rival->Turn(static_cast<float>(Rand() % 32000) * 0.00019634956f);
    const Vector3 forward{rival->orientation[6], rival->orientation[7], rival->orientation[8]};
    rival->position = hunter->position + forward * kRivalDistance;
    rival->SetParent(world);
    rival->state = rival->requestedState = Creature::kTravelling;
    rival->SetSkill(career.rivalLevel);
    creatures.AddHead(rival.release());
}

void HuntSession::AddPerson(SpeciesInfo* kind, qTerrainObject* marker)
{
    auto person = std::make_unique<PersonNpc>();
    if (!person->Load(kind))
        return;
    const AreaInstance& at = *marker->instance;
    person->position = Vector3{at.x, at.y, at.z};
    marker->GetRotation(&person->orientation);
    person->SetParent(world);
    person->SetMode(PersonNpc::kIdle);
    creatures.AddHead(person.release());
}
