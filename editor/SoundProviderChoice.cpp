/*
 * Reduces a list of provider names to one index, with a callback as the fallback.
 */
#include "SoundProviderChoice.h"

int ChooseSoundProvider(const std::vector<std::string>& names, const std::function<int()>& best)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].find("Miles Fast") != std::string::npos)
            return static_cast<int>(i);
    return best();
}
