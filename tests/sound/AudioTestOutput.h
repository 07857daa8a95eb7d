#pragma once

#include "platform/audio/Output.h"

#include <memory>

//! A silent output that advances only when the test renders it, so what has played is
//! exactly what the test rendered. The policy is restored when it goes.
class SilentOutputFixture
{
public:
    explicit SilentOutputFixture(int rate = 22050)
    {
        audio::SetOutputPolicy(audio::OutputPolicy::SilentOnly);
        audio::SetSilentClock(false);
        output.reset(audio::Output::Open(rate));
    }
    ~SilentOutputFixture()
    {
        output.reset();
        audio::SetOutputPolicy(audio::OutputPolicy::DeviceOrSilent);
        audio::SetSilentClock(true);
    }

    std::unique_ptr<audio::Output> output;
};
