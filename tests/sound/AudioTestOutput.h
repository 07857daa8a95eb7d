#pragma once

#include "platform/audio/Output.h"

#include <memory>

//! While it lives, outputs open silent and advance only when the test renders them, so
//! what has played is exactly what the test rendered.
class SilentPolicy
{
public:
    SilentPolicy()
    {
        audio::SetOutputPolicy(audio::OutputPolicy::SilentOnly);
        audio::SetSilentClock(false);
    }
    ~SilentPolicy()
    {
        audio::SetOutputPolicy(audio::OutputPolicy::DeviceOrSilent);
        audio::SetSilentClock(true);
    }
    SilentPolicy(const SilentPolicy&) = delete;
    SilentPolicy& operator=(const SilentPolicy&) = delete;
};

//! A silent output under SilentPolicy.
class SilentOutputFixture
{
public:
    explicit SilentOutputFixture(int rate = 22050) : output(audio::Output::Open(rate)) {}

    SilentPolicy policy;
    std::unique_ptr<audio::Output> output;
};
