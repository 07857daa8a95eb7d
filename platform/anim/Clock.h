#pragma once

namespace anim
{

//! The time every sequence plays against, in seconds. The program advances it, once a
//! frame; it never goes back.
class Clock
{
public:
    double Now() const { return now; }
    //! Moves the clock on; a negative or non-finite step is ignored.
    void Advance(double seconds)
    {
        if (seconds > 0 && seconds < 1e30)
            now += seconds;
    }

private:
    double now = 0;
};

} // namespace anim
