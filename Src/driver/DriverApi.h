#pragma once

#include <cstdint>

// What every file of the renderer boundary shares: which interface version this build
// speaks, symbol visibility, and the handful of types that cross in both directions.
//
// The editor speaks interface 1.31; the game and the configuration tool speak the
// older 1.281. A build defines exactly one of TESK_BUILD_EDITOR, TESK_BUILD_GAME or
// TESK_BUILD_CONFIG, and the driver library is compiled once for each interface.

#if (defined(TESK_BUILD_EDITOR) + defined(TESK_BUILD_GAME) + defined(TESK_BUILD_CONFIG)) != 1
#error "define exactly one of TESK_BUILD_EDITOR, TESK_BUILD_GAME, TESK_BUILD_CONFIG"
#endif

#if defined(TESK_BUILD_EDITOR)
//! Set when this build speaks interface 1.31 (the editor).
#define TESK_DRIVER_1_31 1
#else
//! Set when this build speaks interface 1.281 (the game and the configuration tool).
#define TESK_DRIVER_1_281 1
#endif

//! Marks the interface classes and the driver's exports: their type information and
//! entry points must be visible across dlopen, even under -fvisibility=hidden.
#define TESK_DRIVER_API __attribute__((visibility("default")))

//! The interface version the editor's build requires of the driver.
constexpr float kDriverVersionEditor = 1.31f;
//! The interface version the game's and the configuration tool's builds require.
constexpr float kDriverVersionGame = 1.281f;
//! The interface version this build requires (compared as a single-precision float).
#if defined(TESK_DRIVER_1_31)
constexpr float kDriverVersion = kDriverVersionEditor;
#else
constexpr float kDriverVersion = kDriverVersionGame;
#endif

//! A native window as it crosses the interface: the X11 window id. Hosts own their windows.
using WindowHandle = unsigned long;

//! A colour word, 0xAARRGGBB.
using ARGB = uint32_t;

// Declared here so every header of the boundary can name them.
class qDevice;
class qBitmap;
class qLight;
class qShader;
class qCamera; // the engine's camera: the driver stores the pointer and never reads it
struct qMaterial;
#if defined(TESK_DRIVER_1_31)
class qPrimitive;
#endif
