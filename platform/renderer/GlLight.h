#pragma once

#include "DrawState.h"
#include "LightSet.h"
#include "driver/qLight.h"

#include <memory>

// A light: the engine writes the public fields, Commit takes them over. It lights the
// device's lit draws with the settings of its last Commit from then on, unless it has been
// switched off (and not on again since).
class GlLight final : public qLight
{
public:
    explicit GlLight(std::shared_ptr<LightSet> set) : set_(std::move(set)) {}

    void Commit() override;
    void Release() override;
    void Enable(bool on) override;
    const char* GetErrorString() override { return nullptr; }

    // The settings of the last Commit, as a draw uses them.
    const DrawLight& Committed() const { return committed_; }

private:
    ~GlLight() override = default;

    std::shared_ptr<LightSet> set_;
    DrawLight committed_;
    bool everSwitched_ = false;
};
