// The parameter rows of the modulation, pitch and delay algorithms: chorus, flanger, phaser and rotary speaker, the
// two pitch shifters, the five combinations of a delay or modulation with a chamber, the modulation delay, and the
// stereo, three-tap and rhythm delays.
#include "model/dfactory.h"

#include "model/dfactory_rows.h"

using namespace fxrows;

// One row per line, in parameter order.
// clang-format off

namespace
{
// A modulation delay line (chorus, flanger) in milliseconds.
constexpr sFxparcfg modDelay(float hi, float def, const char* name)
{
    // A logarithmic law needs a lower bound above zero, hence 0.5 and not 0. With a top of 50 ms,
    // the 51 positions are 50 equal ratios of about 1.096, and the middle one is 5 ms.
    return lg(0.5f, hi, 51, "%.2f", unitMs, def, name);
}
// The signed waveform and feedback controls of the modulation effects.
constexpr sFxparcfg wave(float def)
{
    // An odd number of positions puts one exactly on zero: here the step is 1 and zero is position
    // 50.
    return lin(-50, 50, 101, "%+.0f", unitNone, def, "Wave");
}
constexpr sFxparcfg feed(float def)
{
    // 91 positions over a span of 180 give steps of 2, so defaults should be even; 40 is position
    // 65.
    return lin(-90, 90, 91, "%+.0f", unitPercent, def, "Feed");
}
constexpr sFxparcfg pan(float def, const char* name)
{
    // Steps of 2 again, which place the defaults of -50 and 50 on positions 25 and 75.
    return lin(-100, 100, 101, "%+.0f", unitNone, def, name);
}
constexpr sFxparcfg semi(float def, const char* name)
{
    return lin(-12, 12, 25, "%+.0f", unitNone, def, name);
}
constexpr sFxparcfg cent(float def, const char* name)
{
    // Steps of one cent reaching half a semitone each way, so together with semi the pitch
    // settings leave no gap between neighbouring semitones.
    return lin(-50, 50, 101, "%+.0f", unitNone, def, name);
}
constexpr sFxparcfg tapGain(float def, const char* name)
{
    // Steps of 0.5 dB with a top of 0, so a tap can be lowered but not boosted; the lowest setting
    // is -30 dB, not silence.
    return lin(-30, 0, 61, "%.1f", unitDb, def, name);
}
} // namespace

// The order of the rows is the parameter index, so inserting one shifts all those after it. The
// bound must match the header and the number of rows: with too few rows the rest would be
// zero-filled, and defineParam would read through a null format pointer.
const sFxparcfg Cfxdsp::fxparcfg_CRS[11] = {
    speed(0.5f),
    percent(30, "WidthL"),
    percent(30, "WidthR"),
    modDelay(50, 10, "DelayL"),
    modDelay(50, 12, "DelayR"),
    mix(40),
    loCut(10),
    hiCut(20000),
    phase(180),
    wave(0),
    percent(60, "Spread"),
};

// The second hiCut passes its own name, which keeps the feedback filter at index 10 distinct from
// the main one at index 7.
const sFxparcfg Cfxdsp::fxparcfg_FLNG[12] = {
    speed(0.5f),
    percent(40, "WidthL"),
    percent(40, "WidthR"),
    modDelay(20, 2, "DelayL"),
    modDelay(20, 3, "DelayR"),
    mix(50),
    loCut(10),
    hiCut(20000),
    phase(180),
    feedLoCut(10),
    hiCut(20000, "FeedHC"),
    feed(40),
};

// 100 positions from 1 to 100 give whole milliseconds, so the default of 10 is position 9.
const sFxparcfg Cfxdsp::fxparcfg_PIT[6] = {
    semi(0, "Semi"),
    cent(0, "Cent"),
    lin(1, 100, 100, "%.0f", unitMs, 10, "Delay"),
    loCut(10),
    hiCut(20000),
    mix(50),
};

// Two voices with shared rows between them: indices 0 to 4 are the first voice and 6 to 10 the
// second, so adding 6 moves from one to the other. Index 5 (mix) and index 11 (high cut) belong to
// both, which fits the dual flag of 0 in fxdefs. By default the voices are detuned by 10 cents in
// opposite directions and panned apart.
const sFxparcfg Cfxdsp::fxparcfg_PIT2[12] = {
    semi(0, "Semi1"),
    cent(10, "Cent1"),
    lin(1, 100, 100, "%.0f", unitMs, 10, "Delay1"),
    gain12(0, "Gain1"),
    pan(-50, "Pan1"),
    mix(50),
    semi(0, "Semi2"),
    cent(-10, "Cent2"),
    lin(1, 100, 100, "%.0f", unitMs, 15, "Delay2"),
    gain12(0, "Gain2"),
    pan(50, "Pan2"),
    hiCut(20000),
};

// Indices 0 to 4 set the modulation, 5 the balance, 6 to 10 the reverb and 11 the mix.
const sFxparcfg Cfxdsp::fxparcfg_CR_R[12] = {
    comboSpeed(0.5f),
    percent(40, "Depth"),
    modDelay(50, 10, "Delay"),
    phase(180),
    wave(0),
    balance(0),
    preDelay(20),
    reverbDecay(1.5f),
    reverbSize(40),
    damping(8000, "Damp"),
    loCut(50),
    mix(40),
};

// Has the layout of CR_R; only the delay range and default at index 2 and the row at index 4, feed
// instead of wave, differ.
const sFxparcfg Cfxdsp::fxparcfg_FL_R[12] = {
    comboSpeed(0.5f),
    percent(40, "Depth"),
    modDelay(20, 2, "Delay"),
    phase(180),
    feed(40),
    balance(0),
    preDelay(20),
    reverbDecay(1.5f),
    reverbSize(40),
    damping(8000, "Damp"),
    loCut(50),
    mix(40),
};

// The delay takes indices 0 to 4, and the reverb rows at 6 to 10 equal those of CR_R. Pattern
// default 3 reads "1/2".
const sFxparcfg Cfxdsp::fxparcfg_D_RV[12] = {
    delayTime(300),
    en(fxpattern_txt, 3, "Pattern"),
    hiCut(10000, "FeedHC"),
    feedback(30),
    percent(0, "X-Feed"),
    balance(0),
    preDelay(20),
    reverbDecay(1.5f),
    reverbSize(40),
    damping(8000, "Damp"),
    loCut(50),
    mix(40),
};

// Joins indices 0 to 5 of D_RV to the modulation rows 0 to 4 of CR_R, which move to 6 to 10 here.
// A change to a shared default has to be repeated in each table.
const sFxparcfg Cfxdsp::fxparcfg_D_CR[12] = {
    delayTime(300),
    en(fxpattern_txt, 3, "Pattern"),
    hiCut(10000, "FeedHC"),
    feedback(30),
    percent(0, "X-Feed"),
    balance(0),
    comboSpeed(0.5f),
    percent(40, "Depth"),
    modDelay(50, 10, "Delay"),
    phase(180),
    wave(0),
    mix(40),
};

// Built like D_CR, but with the modulation rows of FL_R at indices 6 to 10.
const sFxparcfg Cfxdsp::fxparcfg_D_FL[12] = {
    delayTime(300),
    en(fxpattern_txt, 3, "Pattern"),
    hiCut(10000, "FeedHC"),
    feedback(30),
    percent(0, "X-Feed"),
    balance(0),
    comboSpeed(0.5f),
    percent(40, "Depth"),
    modDelay(20, 2, "Delay"),
    phase(180),
    feed(40),
    mix(40),
};

// The defaults are those of the third effect unit's console setting.
const sFxparcfg Cfxdsp::fxparcfg_MODD[13] = {
    delayTime(300),
    en(fxmodfactor_txt, 0, "Factor"),
    feedback(30),
    feedLoCut(97),
    hiCut(9500, "FeedHC"),
    percent(20, "Depth"),
    lg(0.05f, 10, 101, "%.3f", unitHz, 1.08f, "Speed"),
    en(fxserial_txt, 1, "Serial"),
    en(fxrtype_txt, 0, "Rtype"),
    lin(0.1f, 10, 100, "%.1f", unitS, 5.0f, "Decay"),
    damping(5600, "Damp"),
    balance(0),
    mix(100),
};

// Here the mix comes first, not last, so code cannot assume one mix index for all algorithms.
// Factor default 4 reads "1" on both sides. Offset moves in steps of 1 ms and may be negative,
// while FeedL and FeedR move in steps of 2 percent.
const sFxparcfg Cfxdsp::fxparcfg_DLY[12] = {
    mix(100),
    delayTime(223),
    en(fxdlymode_txt, 1, "Mode"),
    en(fxfactor_txt, 4, "FactorL"),
    en(fxfactor_txt, 4, "FactorR"),
    lin(-100, 100, 201, "%.0f", unitMs, 13, "Offset"),
    lg(10, 500, 51, "%.0f", unitHz, 10, "LC"),
    hiCut(20000, "HC"),
    feedLoCut(97),
    lin(0, 100, 51, "%.0f", unitPercent, 30, "FeedL"),
    lin(0, 100, 51, "%.0f", unitPercent, 30, "FeedR"),
    hiCut(20000, "FeedHC"),
};

// After the main tap and the shared feedback and filter rows, each further tap is a triple of
// factor, gain and pan starting at indices 6 and 9. The factor defaults 2 and 6 read "1/2" and
// "3/2".
const sFxparcfg Cfxdsp::fxparcfg_3TAP[15] = {
    delayTime(300),
    tapGain(0, "GainT"),
    pan(0, "PanT"),
    feedback(20),
    lg(10, 500, 51, "%.0f", unitHz, 10, "LC"),
    hiCut(20000, "HC"),
    en(fxfactor_txt, 2, "FactorA"),
    tapGain(-3, "GainA"),
    pan(-50, "PanA"),
    en(fxfactor_txt, 6, "FactorB"),
    tapGain(-6, "GainB"),
    pan(50, "PanB"),
    en(fxonoff_txt, OFF, "X-Feed"),
    en(fxonoff_txt, OFF, "Mono"),
    en(fxonoff_txt, OFF, "Dry"),
};

// The taps have no pan rows; a single Spread row stands in the table instead, so each extra tap is
// a pair starting at index 6, 8 or 10. Default gains fall by 3 dB per tap, from 0 to -9.
const sFxparcfg Cfxdsp::fxparcfg_4TAP[15] = {
    delayTime(400),
    tapGain(0, "Gain"),
    feedback(20),
    lg(10, 500, 51, "%.0f", unitHz, 10, "LC"),
    hiCut(20000, "HC"),
    percent(50, "Spread"),
    en(fxfactor_txt, 2, "FactorA"),
    tapGain(-3, "GainA"),
    en(fxfactor_txt, 6, "FactorB"),
    tapGain(-6, "GainB"),
    en(fxfactor_txt, 7, "FactorC"),
    tapGain(-9, "GainC"),
    en(fxonoff_txt, OFF, "X-Feed"),
    en(fxonoff_txt, OFF, "Mono"),
    en(fxonoff_txt, OFF, "Dry"),
};

// Stages has 6 positions from 2 to 12, so only even counts can be set and the default of 4 is
// position 1. EnvMod defaults to 0, the centre of its signed range.
const sFxparcfg Cfxdsp::fxparcfg_PHAS[12] = {
    speed(0.5f),
    percent(50, "Depth"),
    percent(30, "Reso"),
    lg(20, 15000, 51, "%.0kf", unitHz, 500, "Base"),
    lin(2, 12, 6, "%.0f", unitNone, 4, "Stages"),
    mix(50),
    wave(0),
    phase(0),
    lin(-100, 100, 201, "%+.0f", unitPercent, 0, "EnvMod"),
    envTime(10, 1000, 20, "Attack"),
    envTime(10, 2000, 50, "Hold"),
    envTime(10, 1000, 100, "Release"),
};

// The low speed is a tap target, so its range reaches periods of several seconds.
const sFxparcfg Cfxdsp::fxparcfg_ROTA[8] = {
    lg(0.1f, 4, 41, "%.2f", unitHz, 0.8f, "LoSpeed"),
    lg(2, 10, 51, "%.2f", unitHz, 6.5f, "HiSpeed"),
    percent(50, "Accel"),
    percent(50, "Distance"),
    balance(0),
    mix(100),
    en(fxrotastop_txt, 0, "Stop"),
    en(fxrotafast_txt, 0, "Fast"),
};
// clang-format on
