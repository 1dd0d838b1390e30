// Small builders for the catalogue's parameter rows, shared by the files that hold the per-algorithm tables, so each
// row reads as one line: lin (a linear law of `steps` positions), lg (a logarithmic law of `positions` positions)
// and en (an enumeration, whose step count is the length of its text table). Internal to the catalogue.
#pragma once

#include "model/dfactory.h"

#include <cstddef>

namespace fxrows
{
constexpr sFxparcfg lin(float lo, float hi, int steps, const char* format, Tunit unit, float def, const char* name)
{
    return {lo, hi, steps, format, unit, def, name, nullptr};
}

constexpr sFxparcfg lg(float lo, float hi, int positions, const char* format, Tunit unit, float def, const char* name)
{
    return {lo, hi, -positions, format, unit, def, name, nullptr};
}

// `def` is the index of the default text.
template <size_t N> constexpr sFxparcfg en(const char* const (&texts)[N], int def, const char* name)
{
    return {0.0f, static_cast<float>(N - 1), static_cast<int>(N), "", unitNone, static_cast<float>(def), name, texts};
}

// Indexes of the default texts of the two-state rows.
constexpr int OFF = 0;
constexpr int ON = 1;

// Rows that recur across the catalogue.
constexpr sFxparcfg mix(float def, const char* name = "Mix")
{
    return lin(0, 100, 51, "%.0f", unitPercent, def, name);
}
constexpr sFxparcfg phase(float def)
{
    return lin(0, 180, 37, "%.0f", unitNone, def, "Phase");
}
constexpr sFxparcfg delayTime(float def)
{
    return lin(1, 3000, 3000, "%.0f", unitMs, def, "Time");
}
constexpr sFxparcfg feedback(float def, const char* name = "Feedback")
{
    return lin(0, 100, 51, "%.1f", unitPercent, def, name);
}
constexpr sFxparcfg preDelay(float def)
{
    return lin(0, 200, 101, "%.0f", unitMs, def, "PreDelay");
}
constexpr sFxparcfg loCut(float def)
{
    return lg(10, 500, 51, "%.0f", unitHz, def, "LoCut");
}
constexpr sFxparcfg damping(float def, const char* name = "Damping")
{
    return lg(1000, 20000, 25, "%.1kf", unitHz, def, name);
}
constexpr sFxparcfg reverbLevel(float def)
{
    return lin(-12, 12, 49, "%.1f", unitDb, def, "Level");
}
// The modulation speeds show three decimals: their lowest positions lie less than 0.005 Hz apart, and every
// position must survive being written to a file and read again.
constexpr sFxparcfg speed(float def)
{
    return lg(0.05f, 5, 101, "%.3f", unitHz, def, "Speed");
}
constexpr sFxparcfg comboSpeed(float def)
{
    return lg(0.05f, 4, 101, "%.3f", unitHz, def, "Speed");
}
constexpr sFxparcfg geqBand(const char* name)
{
    return lin(-15, 15, 61, "%.1f", unitDb, 0, name);
}
constexpr sFxparcfg lock(const char* name)
{
    return lin(0, 1, 2, "%.0f", unitNone, 0, name);
}

// High cuts show one decimal in kHz ("7k2"), every one alike. The texts of positions 18, 20 and 21 ("1k0" for
// 1049.6 Hz, "1k2", "1k3") lie nearer the position below, so typing one gives that neighbour; the file writer adds
// the digit that keeps each of them ("1k04").
constexpr sFxparcfg hiCut(float def, const char* name = "HiCut")
{
    return lg(200, 20000, 51, "%.0kf", unitHz, def, name);
}
// Designed rows that several algorithms share, so a family reads alike. Each format shows every position apart, so
// a value text reads back to its own position.
constexpr sFxparcfg feedLoCut(float def, const char* name = "FeedLC")
{
    return lg(10, 500, 51, "%.0f", unitHz, def, name);
}
constexpr sFxparcfg reverbDecay(float def)
{
    return lg(0.2f, 5, 51, "%.2f", unitS, def, "Decay");
}
constexpr sFxparcfg reverbSize(float def)
{
    return lin(2, 100, 50, "%.0f", unitNone, def, "Size");
}
constexpr sFxparcfg diffusion(float def)
{
    return lin(1, 30, 30, "%.0f", unitNone, def, "Diffusion");
}
constexpr sFxparcfg bassMult(float def)
{
    return lg(0.5f, 2, 51, "%.2f", unitNone, def, "BassMult");
}
constexpr sFxparcfg spread(float def)
{
    return lin(0, 50, 51, "%.0f", unitNone, def, "Spread");
}
constexpr sFxparcfg percent(float def, const char* name)
{
    return lin(0, 100, 51, "%.0f", unitPercent, def, name);
}
constexpr sFxparcfg balance(float def, const char* name = "Balance")
{
    return lin(-100, 100, 201, "%+.0f", unitNone, def, name);
}
constexpr sFxparcfg gain12(float def, const char* name)
{
    return lin(-12, 12, 49, "%.1f", unitDb, def, name);
}
constexpr sFxparcfg envTime(float lo, float hi, float def, const char* name)
{
    return lg(lo, hi, 51, "%.0f", unitMs, def, name);
}
} // namespace fxrows
