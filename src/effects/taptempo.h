// Tap tempo of one effect slot: which parameter of an algorithm the taps set, and the record that turns the
// intervals between taps into that parameter's value and the parameter's period into a flash of the slot's Tap
// buttons. Plain logic: every operation takes the time as an argument (a millisecond counter that wraps at 2^32), so
// it runs the same on the tick clock of the program and on a test's clock.
#pragma once

#include <array>
#include <cstdint>

class Cparam;

// What the slot's Tap buttons are to show after an operation.
enum class TapLight
{
    unchanged,
    on,
    off,
};

class FxTap
{
public:
    static constexpr int historySize = 4;
    // Intervals longer than this are never taken, whatever the target's range.
    static constexpr uint32_t longestInterval = 5000;
    // A target whose range tops out below this takes no taps and never flashes.
    static constexpr uint32_t shortestRange = 500;
    // A period below this does not flash.
    static constexpr uint32_t shortestFlash = 125;
    // Ticks the lit buttons stay lit.
    static constexpr int flashTicks = 2;

    // The index of the tap target among the effect parameters of algorithm `alg`, -1 when it has none.
    static int targetIndexFor(int alg);
    // The range of `p` in milliseconds: ms as it is, s times 1000, Hz as periods (a frequency of 0 gives 99999).
    // False for every other unit.
    static bool rangeInMs(const Cparam& p, float& lowest, float& highest);

    // Makes `p` the target (null: none) and recomputes the flash; with none the flash stops. GUI thread.
    TapLight setTarget(Cparam* p);
    // Recomputes whether taps are taken and the flash period from the target's value; a two-position target shows
    // its value. GUI thread.
    TapLight update();
    // One press at `now`: restarts the interval, and when the interval fits the running average writes the new
    // average into the target in its own unit (a two-position target is flipped instead). GUI thread.
    void tap(uint32_t now);
    // One GUI tick at `now`: lights the buttons once per period for flashTicks ticks. GUI thread.
    TapLight tick(uint32_t now);

    Cparam* getTarget() const { return target; }
    bool isEnabled() const { return enabled; }
    uint32_t getFlashPeriod() const { return flashPeriod; }

private:
    void forgetHistory() { intervals[0] = 0; }
    uint32_t average() const;

    bool enabled = false;
    Cparam* target = nullptr;
    uint32_t lastTap = 0;
    std::array<uint32_t, historySize> intervals{}; // oldest first; a first entry of 0 is an empty history
    uint32_t flashPeriod = 0;
    uint32_t lastFlash = 0;
    int flashCount = 0;
};
