#include "game/hunt/AmbientAnimal.h"

bool AmbientAnimal::Render(qDevice*)
{
    drawn = 0;
    return false;
}
