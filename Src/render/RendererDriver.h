#pragma once

#include "driver/DriverApi.h"

#include <string>

//! Binds the driver library at path and creates its device into *device, then registers
//! the engine's render effects on it. Throws TeskError on failure; whatever was loaded
//! before the failure stays loaded. One driver is bound at a time; the device belongs to
//! the caller until UnloadRendererDriver.
void LoadRendererDriver(const char* path, qDevice** device);

//! Unregisters the effects (interface 1.31), destroys *device through the library and frees
//! the library. Throws TeskError on failure; a failed destruction leaves the library loaded.
//! The caller shuts the device down first with qDevice::Shutdown.
void UnloadRendererDriver(qDevice** device);

//! The path of the driver this build binds: the program's own folder joined with
//! "renderer-gl-1.31.so" (editor) or "renderer-gl-1.281.so" (game, configuration tool).
std::string RendererDriverPath();
