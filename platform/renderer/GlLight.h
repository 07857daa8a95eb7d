#pragma once

#include "driver/qLight.h"

// A light: the engine writes the public fields, Commit takes them over.
class GlLight final : public qLight
{
public:
    void Commit() override
    {
        committed_ = Settings{
            type, color, {position[0], position[1], position[2]}, {direction[0], direction[1], direction[2]}, range};
    }
    void Release() override { delete this; }
    void Enable(bool on) override { enabled_ = on; }
    const char* GetErrorString() override { return nullptr; }

    struct Settings
    {
        int32_t type = kLightPoint;
        ARGB color = 0xFFFFFFFF;
        float position[3] = {0, 0, 0};
        float direction[3] = {0, 0, 0};
        float range = 0;
    };
    const Settings& GetSettings() const { return committed_; }
    bool IsEnabled() const { return enabled_; }

private:
    ~GlLight() override = default;

    Settings committed_;
    bool enabled_ = false;
};
