#pragma once

// A property's hook is called Hook in the game's build, which has one hook a property, and
// by its role (Update, PreRender, PostRender, NearUpdate) in the editor's: PROP_HOOK(role)
// names it in either build, so that one declaration and one definition serve both.
#if defined(TESK_BUILD_GAME)
#define PROP_HOOK(role) Hook
#else
#define PROP_HOOK(role) role
#endif
