// The tap-target table, the unit conversions and the tap and flash rules of one effect slot.
#include "effects/taptempo.h"

#include "model/pfactory.h"

namespace
{
// One row ties an algorithm number to the index of the parameter its taps set; an algorithm
// without a row takes no taps.
struct TapTarget
{
    int alg;
    int index;
};

// By algorithm: the time of the delays, the speed of the modulation effects (the mood filter's too).
constexpr TapTarget tapTargets[] = {
    {10, 0}, {11, 0}, {14, 0}, {15, 0}, {16, 0}, {17, 0}, {18, 0}, {19, 0},
    {20, 1}, {21, 0}, {22, 0}, {27, 0}, {28, 0}, {40, 0}, {41, 0},
};

// Stands in for the period of 0 Hz, so periodMs never divides by zero.
constexpr float noFrequencyMs = 99999.0f;

float periodMs(float hz)
{
    return hz == 0.0f ? noFrequencyMs : 1000.0f / hz;
}

bool twoPositions(const Cparam& p)
{
    return p.getNumSteps() == 2;
}
} // namespace

// Scans the table in order: 20 gives 1, while 12 has no row and gives -1.
int FxTap::targetIndexFor(int alg)
{
    for (const TapTarget& t : tapTargets)
        if (t.alg == alg)
            return t.index;
    return -1;
}

bool FxTap::rangeInMs(const Cparam& p, float& lowest, float& highest)
{
    float lo = 0.0f;
    float hi = 0.0f;
    p.getFloatRange(lo, hi);
    switch (p.getUnit())
    {
        case unitMs:
            lowest = lo;
            highest = hi;
            return true;
        case unitS:
            lowest = lo * 1000.0f;
            highest = hi * 1000.0f;
            return true;
        case unitHz:
            // The period falls as the frequency rises, so the ends swap: 0.5 to 10 Hz becomes 100
            // to 2000 ms.
            lowest = periodMs(hi);
            highest = periodMs(lo);
            return true;
        default:
            return false;
    }
}

TapLight FxTap::setTarget(Cparam* p)
{
    target = p;
    if (target != nullptr)
        return update();
    enabled = false;
    flashPeriod = 0;
    flashCount = 0;
    return TapLight::off;
}

TapLight FxTap::update()
{
    if (target == nullptr)
        return TapLight::unchanged;
    if (twoPositions(*target))
    {
        enabled = true;
        flashPeriod = 0;
        flashCount = 0;
        return target->getInt() > 0 ? TapLight::on : TapLight::off;
    }
    const float value = target->getFloat();
    float lowest = 0.0f;
    float highest = 0.0f;
    if (rangeInMs(*target, lowest, highest))
    {
        float ms = value;
        if (target->getUnit() == unitS)
            ms = value * 1000.0f;
        else if (target->getUnit() == unitHz)
            ms = value == 0.0f ? 0.0f : 1000.0f / value;
        // Rounds to whole milliseconds. A speed of 0 Hz counts as 0 ms here, so it stays below
        // shortestFlash and does not flash; 4 Hz flashes every 250 ms, while 10 Hz (100 ms) is too
        // fast.
        const auto period = static_cast<uint32_t>(ms + 0.5f);
        enabled = highest >= static_cast<float>(shortestRange);
        if (enabled && period >= shortestFlash)
        {
            flashPeriod = period;
            return TapLight::unchanged;
        }
    }
    else
        enabled = false;
    flashPeriod = 0;
    return TapLight::off;
}

uint32_t FxTap::average() const
{
    uint32_t sum = 0;
    for (uint32_t iv : intervals)
        sum += iv;
    // The stored intervals are at most longestInterval, so the sum stays within 20000; the
    // division drops the fraction.
    return sum / historySize;
}

void FxTap::tap(uint32_t now)
{
    const uint32_t last = lastTap;
    // Stored before any test, so a press that is refused below still starts the next interval.
    lastTap = now;
    if (target == nullptr)
        return;
    if (twoPositions(*target))
    {
        target->flip();
        return;
    }
    float lowest = 0.0f;
    float highest = 0.0f;
    if (!rangeInMs(*target, lowest, highest))
        return;
    if (highest > static_cast<float>(longestInterval))
        highest = static_cast<float>(longestInterval);
    if (highest < static_cast<float>(shortestRange))
        return;
    // The unsigned difference stays right when the millisecond counter wraps between two presses.
    const uint32_t iv = now - last;
    const auto interval = static_cast<float>(iv);
    if (interval < lowest)
        return;
    if (interval > highest)
    {
        forgetHistory();
        return;
    }
    // An empty history takes the first fitting interval in all four places, so the second press of
    // a series can already set the value.
    if (intervals[0] == 0)
        intervals.fill(iv);
    // The tap must lie within 90 % to 110 % of the running average.
    const uint64_t avg = average();
    // Scaled by 100 in 64 bits to compare in whole numbers: an average of 500 accepts 450 to 550,
    // and 551 empties the history.
    if (100ull * iv > 110ull * avg || 100ull * iv < 90ull * avg)
    {
        forgetHistory();
        return;
    }
    // The oldest interval drops out: four of 500 followed by a 540 average 2040 / 4 = 510.
    for (int k = 0; k + 1 < historySize; ++k)
        intervals[static_cast<size_t>(k)] = intervals[static_cast<size_t>(k + 1)];
    intervals[historySize - 1] = iv;
    // Once the counter itself has passed one period, the next tick finds the flash due, which puts
    // it in step with the press.
    lastFlash = 0;

    const uint32_t a = average();
    const auto ms = static_cast<float>(a);
    // The history outlives a change of target, so the average is tested against the present range
    // although the new interval already fits it.
    if (!enabled || ms < lowest || ms > highest)
        return;
    if (target->getUnit() == unitS)
        target->setFloat(ms / 1000.0f);
    else if (target->getUnit() == unitHz)
        target->setFloat(1000.0f / ms);
    else
        target->setFloat(ms);
}

TapLight FxTap::tick(uint32_t now)
{
    if (flashPeriod == 0)
        return TapLight::unchanged;
    if (now - lastFlash >= flashPeriod)
    {
        lastFlash = now;
        flashCount = flashTicks;
        return TapLight::on;
    }
    // With flashTicks at 2, the first tick after a flash leaves the light on and the second turns
    // it off.
    if (flashCount > 0 && --flashCount == 0)
        return TapLight::off;
    return TapLight::unchanged;
}
