// The parameter rows of the tone and space algorithms: enhancers, exciters, guitar amps and tube stages (stereo and
// dual), the imagers, the tremolo/panner, the mood filter, the sub-octaver and the dimensional chorus.
#include "model/dfactory.h"

#include "model/dfactory_rows.h"

using namespace fxrows;

// One row per line, in parameter order.
// clang-format off

namespace
{
// The classic 0-10 scale of an amplifier's knobs.
constexpr sFxparcfg amp10(float def, const char* name)
{
    // 101 positions over 0 to 10 give a step of 0.1, which the one-decimal format shows exactly.
    return lin(0, 10, 101, "%.1f", unitNone, def, name);
}
constexpr sFxparcfg enhanceGain(float def, const char* name)
{
    // Boost only: 25 positions over 0 to 12 dB make steps of 0.5 dB, so a default of 3 is position
    // 6.
    return lin(0, 12, 25, "%.1f", unitDb, def, name);
}
// A row centred on zero: 101 positions from -50 to 50 put 0 exactly on position 50, and the format
// prints the sign.
constexpr sFxparcfg spread50(float def, const char* name)
{
    return lin(-50, 50, 101, "%+.0f", unitNone, def, name);
}
} // namespace

// One side of the enhancer without its spread; S is the name suffix of the side.
#define FX_ENH_BASS(S)                                                                                                 \
    enhanceGain(3, "BassGain" S), lg(20, 200, 51, "%.0f", unitHz, 80, "BassFreq" S), enhanceGain(3, "MidGain" S),      \
        lg(0.5f, 5, 51, "%.2f", unitNone, 1.0f, "MidQ" S), enhanceGain(3, "HiGain" S),                                 \
        lg(1000, 20000, 51, "%.1kf", unitHz, 5000, "HiFreq" S), en(fxonoff_txt, OFF, "Solo" S)

// Two rows of its own and seven from the macro fill the nine entries. Too many rows would not
// compile, but too few would leave zeroed rows at the end without an error, so the size must
// follow every change of the macro.
const sFxparcfg Cfxdsp::fxparcfg_ENH[9] = {
    gain12(0, "OutGain"),
    percent(50, "Spread"),
    FX_ENH_BASS(""),
};
// Each side is an output gain and the seven macro rows, 2 x 8 = 16. There is no spread row here,
// which is why the macro leaves it out.
const sFxparcfg Cfxdsp::fxparcfg_ENH2[16] = {
    gain12(0, "OutGainA"),
    FX_ENH_BASS("A"),
    gain12(0, "OutGainB"),
    FX_ENH_BASS("B"),
};

#undef FX_ENH_BASS

// The exciter; H is the name of the harmonics row, which the dual algorithm abbreviates.
#define FX_EXC_SIDE(S, H)                                                                                              \
    lg(1000, 10000, 51, "%.1kf", unitHz, 4000, "Tune" S), percent(30, "Peak" S), percent(20, "ZeroFill" S),            \
        spread50(0, "Timbre" S), percent(30, H), mix(50, "Mix" S), en(fxonoff_txt, OFF, "Solo" S)

// An empty suffix still works, because adjacent string literals are concatenated: "Tune" "" is
// "Tune".
const sFxparcfg Cfxdsp::fxparcfg_EXC[7] = {FX_EXC_SIDE("", "Harmonics")};
// The harmonics name is passed complete with its side letter, since the macro adds the suffix to
// the other names but not to H.
const sFxparcfg Cfxdsp::fxparcfg_EXC2[14] = {FX_EXC_SIDE("A", "HarmoncsA"), FX_EXC_SIDE("B", "HarmoncsB")};

#undef FX_EXC_SIDE

// A row added or moved here shifts the parameter numbers of the dual table twice: side B starts
// right after the last row of side A.
#define FX_AMP_SIDE(S)                                                                                                 \
    amp10(5, "PreAmp" S), amp10(5, "Buzz" S), amp10(5, "Punch" S), amp10(5, "Crunch" S), amp10(5, "Drive" S),          \
        amp10(5, "Level" S), amp10(5, "Low" S), amp10(5, "High" S), en(fxonoff_txt, ON, "Cabinet" S)

// Eight knobs and the cabinet switch make nine rows, and twice that for the dual table.
const sFxparcfg Cfxdsp::fxparcfg_AMP[9] = {FX_AMP_SIDE("")};
const sFxparcfg Cfxdsp::fxparcfg_AMP2[18] = {FX_AMP_SIDE("A"), FX_AMP_SIDE("B")};

#undef FX_AMP_SIDE

// The two cuts start at the open ends of their ranges, 20 Hz and 20 kHz. Their ranges are narrower
// than those of the shared loCut and hiCut rows, so they are spelled out.
#define FX_DRV_SIDE(S)                                                                                                 \
    percent(20, "Drive" S), lin(0, 50, 51, "%.0f", unitNone, 25, "Even" S),                                            \
        lin(0, 50, 51, "%.0f", unitNone, 25, "Odd" S), gain12(0, "Gain" S),                                            \
        lg(20, 200, 51, "%.0f", unitHz, 20, "LoCut" S), lg(4000, 20000, 51, "%.1kf", unitHz, 20000, "HiCut" S),        \
        gain12(0, "LoGain" S), lg(50, 400, 51, "%.0f", unitHz, 100, "LoFreq" S), gain12(0, "HiGain" S),                \
        lg(1000, 10000, 51, "%.1kf", unitHz, 4000, "HiFreq" S)

const sFxparcfg Cfxdsp::fxparcfg_DRV[10] = {FX_DRV_SIDE("")};
// Side B repeats the ten rows of side A, so a row of B lies ten places after its twin: DriveA is
// row 0 and DriveB row 10.
const sFxparcfg Cfxdsp::fxparcfg_DRV2[20] = {FX_DRV_SIDE("A"), FX_DRV_SIDE("B")};

#undef FX_DRV_SIDE

// The first row takes the default name "Balance" of its builder.
const sFxparcfg Cfxdsp::fxparcfg_IMG[7] = {
    balance(0),
    balance(0, "MonoPan"),
    balance(0, "StereoPan"),
    gain12(0, "ShvGain"),
    lg(100, 1000, 51, "%.0f", unitHz, 300, "ShvFreq"),
    lg(0.5f, 5, 51, "%.2f", unitNone, 1.0f, "ShvQ"),
    gain12(0, "OutGain"),
};

// Phase has 37 positions, 5 apart, and starts on the last one. Both envelope amounts start at 0.
const sFxparcfg Cfxdsp::fxparcfg_PAN[9] = {
    speed(2),
    phase(180),
    lin(-50, 50, 101, "%+.0f", unitNone, 0, "Wave"),
    percent(50, "Depth"),
    percent(0, "EnvSpd"),
    percent(0, "EnvDepth"),
    envTime(10, 1000, 20, "Attack"),
    envTime(10, 2000, 50, "Hold"),
    envTime(10, 1000, 200, "Release"),
};

// The speed row is not the shared one: it reaches 20 Hz in 151 positions, about 4% apart. The
// lowest two are 0.050 and 0.052 Hz, which two decimals would show alike.
const sFxparcfg Cfxdsp::fxparcfg_FILT[14] = {
    lg(0.05f, 20, 151, "%.3f", unitHz, 1.0f, "Speed"),
    percent(50, "Depth"),
    percent(30, "Reso"),
    lg(20, 15000, 51, "%.0kf", unitHz, 500, "Base"),
    en(fxfiltmode_txt, 0, "Mode"),
    mix(100),
    en(fxwave_txt, 0, "Wave"),
    phase(0),
    lin(-100, 100, 201, "%+.0f", unitPercent, 0, "EnvMod"),
    envTime(10, 1000, 20, "Attack"),
    envTime(10, 2000, 200, "Release"),
    percent(0, "Drive"),
    en(fxpoles_txt, 0, "4-Pole"),
    en(fxonoff_txt, OFF, "SideChain"),
};

// The 51 positions over 0 to 10 are 0.2 apart, so the default 5 is the middle position, 25.
#define FX_SBR_SIDE(S)                                                                                                 \
    en(fxonoff_txt, ON, "On" S), lin(0, 10, 51, "%.1f", unitNone, 5, "LoCont" S),                                      \
        lin(0, 10, 51, "%.1f", unitNone, 5, "Process" S), gain12(0, "Gain" S)

const sFxparcfg Cfxdsp::fxparcfg_SBR[8] = {FX_SBR_SIDE("A"), FX_SBR_SIDE("B")};

#undef FX_SBR_SIDE

// Both mode rows read the same text table, so a text added there lengthens both laws.
const sFxparcfg Cfxdsp::fxparcfg_MRL[8] = {
    en(fxonoff_txt, ON, "On"),
    en(fxmrlmode_txt, 0, "InMode"),
    en(fxmrlmode_txt, 0, "OutMode"),
    spread50(0, "StSpread"),
    spread50(0, "LMFSpread"),
    spread50(0, "Balance"),
    spread50(0, "CntrDist"),
    gain12(0, "Gain"),
};

// The range default is an index, so 1 picks the second text of its table.
#define FX_SUB_SIDE(S)                                                                                                 \
    en(fxonoff_txt, ON, "On" S), en(fxsubrange_txt, 1, "Range" S), percent(100, "Dry" S), percent(50, "Oct1" S),       \
        percent(0, "Oct2" S)

const sFxparcfg Cfxdsp::fxparcfg_SUB[10] = {FX_SUB_SIDE("A"), FX_SUB_SIDE("B")};

#undef FX_SUB_SIDE

// The defaults are those of the fourth effect unit's console setting.
const sFxparcfg Cfxdsp::fxparcfg_DIMC[7] = {
    en(fxonoff_txt, ON, "On"),
    en(fxdimcmode_txt, 1, "Mode"),
    en(fxonoff_txt, OFF, "Dry"),
    en(fxonoff_txt, ON, "Sw1"),
    en(fxonoff_txt, OFF, "Sw2"),
    en(fxonoff_txt, ON, "Sw3"),
    en(fxonoff_txt, OFF, "Sw4"),
};
// clang-format on
