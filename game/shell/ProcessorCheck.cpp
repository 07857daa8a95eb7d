#include "game/shell/ProcessorCheck.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

bool ProcessorSupported()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0)
        return false;
    const unsigned family = (eax >> 8) & 0xF;
    const bool fpu = (edx & 1u) != 0;
    const bool mmx = (edx & (1u << 23)) != 0;
    return family >= 5 && fpu && mmx;
#else
    // Other processors have their floating point and vector units by definition.
    return true;
#endif
}
