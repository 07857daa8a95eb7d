#pragma once

//! Whether the processor has what the game needs: the CPUID instruction, family 5 or
//! later, a floating-point unit and MMX.
bool ProcessorSupported();
