// The parameter rows of the dynamics algorithms: the wave designer, the limiter, the de-essers, the three modelled
// compressors (stereo, dual and mid/side forms) and the five-band compressor.
#include "model/dfactory.h"

#include "model/dfactory_rows.h"

using namespace fxrows;

// One row per line, in parameter order.
// clang-format off

namespace
{
constexpr sFxparcfg signedPercent(float def, const char* name)
{
    return lin(-100, 100, 201, "%+.0f", unitPercent, def, name);
}
constexpr sFxparcfg deessBand(float def, const char* name)
{
    return lin(0, 50, 51, "%.0f", unitNone, def, name);
}
constexpr sFxparcfg gain20(float def, const char* name)
{
    return lin(-20, 20, 81, "%.1f", unitDb, def, name);
}
constexpr sFxparcfg gain10(float def, const char* name)
{
    return lin(-10, 10, 41, "%.1f", unitDb, def, name);
}
} // namespace

const sFxparcfg Cfxdsp::fxparcfg_WAVD[6] = {
    signedPercent(0, "AttackA"),
    signedPercent(0, "SustainA"),
    lin(-24, 24, 97, "%.1f", unitDb, 0, "OutGainA"),
    signedPercent(0, "AttackB"),
    signedPercent(0, "SustainB"),
    lin(-24, 24, 97, "%.1f", unitDb, 0, "OutGainB"),
};

const sFxparcfg Cfxdsp::fxparcfg_LIM[8] = {
    lin(0, 18, 37, "%.1f", unitDb, 0, "InGain"),
    lin(-18, 0, 37, "%.1f", unitDb, 0, "OutGain"),
    percent(50, "Squeeze"),
    lin(0, 10, 11, "%.0f", unitDb, 2, "Knee"),
    lg(0.05f, 1, 21, "%.2f", unitMs, 0.5f, "Attack"),
    envTime(20, 2000, 200, "Release"),
    en(fxonoff_txt, ON, "STLink"),
    en(fxonoff_txt, OFF, "AutoGain"),
};

const sFxparcfg Cfxdsp::fxparcfg_DES[6] = {
    deessBand(10, "Low"),
    deessBand(10, "High"),
    deessBand(10, "LowS"),
    deessBand(10, "HighS"),
    en(fxgender_txt, 0, "Male"),
    en(fxstms_txt, 0, "MS"),
};

const sFxparcfg Cfxdsp::fxparcfg_DES2[6] = {
    deessBand(10, "LowA"),
    deessBand(10, "HighA"),
    deessBand(10, "LowB"),
    deessBand(10, "HighB"),
    en(fxgender_txt, 0, "MaleA"),
    en(fxgender_txt, 0, "MaleB"),
};

// The set of the vari-mu compressor after its on switch; S is the name suffix of the set.
#define FX_HLD_SET(S)                                                                                                  \
    gain20(0, "InGain" S), lin(0, 10, 101, "%.1f", unitNone, 3, "Thresh" S),                                           \
        lin(1, 6, 6, "%.0f", unitNone, 2, "Time" S), percent(50, "DCBias" S), gain20(0, "OutGain" S),                  \
        balance(0, "Balance" S)

const sFxparcfg Cfxdsp::fxparcfg_HLD[7] = {
    en(fxonoff_txt, ON, "On"),
    FX_HLD_SET(""),
};
const sFxparcfg Cfxdsp::fxparcfg_HLD1[13] = {
    en(fxonoff_txt, ON, "On"),
    FX_HLD_SET("M"),
    FX_HLD_SET("S"),
};
const sFxparcfg Cfxdsp::fxparcfg_HLD2[14] = {
    en(fxonoff_txt, ON, "OnA"),
    FX_HLD_SET("A"),
    en(fxonoff_txt, ON, "OnB"),
    FX_HLD_SET("B"),
};

#undef FX_HLD_SET

// The optical leveler: gain and peak reduction on the 0-100 scale of its two large knobs.
#define FX_DNM_SIDE(S)                                                                                                 \
    en(fxonoff_txt, ON, "On" S), lin(0, 100, 101, "%.0f", unitNone, 44, "Gain" S),                                     \
        lin(0, 100, 101, "%.0f", unitNone, 48, "PeakRed" S), en(fxdnmmode_txt, 0, "Mode" S), gain12(1, "OutGain" S)

const sFxparcfg Cfxdsp::fxparcfg_DNM[5] = {FX_DNM_SIDE("")};
const sFxparcfg Cfxdsp::fxparcfg_DNM2[10] = {FX_DNM_SIDE("A"), FX_DNM_SIDE("B")};

#undef FX_DNM_SIDE

// The FET compressor: input and output in 0.5 dB steps, attack and release on the seven-step scale.
#define FX_PRN_SIDE(S)                                                                                                 \
    en(fxonoff_txt, ON, "On" S), lin(-48, 0, 97, "%.1f", unitDb, -24, "InGain" S),                                     \
        lin(-48, 0, 97, "%.1f", unitDb, -18, "OutGain" S), lin(1, 7, 7, "%.0f", unitNone, 3, "Attack" S),              \
        lin(1, 7, 7, "%.0f", unitNone, 5, "Release" S), en(fxprnratio_txt, 0, "Ratio" S)

const sFxparcfg Cfxdsp::fxparcfg_PRN[6] = {FX_PRN_SIDE("")};
const sFxparcfg Cfxdsp::fxparcfg_PRN2[12] = {FX_PRN_SIDE("A"), FX_PRN_SIDE("B")};

#undef FX_PRN_SIDE

// One side of the five-band compressor: 13 common rows, three rows per band, and the meter selection.
#define FX_KWB_BAND(N, S) gain10(0, "Thr" #N S), gain10(0, "Gain" #N S), lock("Lock" #N S)
#define FX_KWB_SIDE(S)                                                                                                 \
    en(fxonoff_txt, ON, "On" S), en(fxsolobd_txt, 0, "SoloBd" S), mix(100, "Mix" S),                                   \
        lin(0, 19, 20, "%.0f", unitMs, 5, "Attack" S), envTime(20, 3000, 200, "Release" S),                            \
        en(fxonoff_txt, OFF, "AutoRel" S), lin(1, 10, 10, "%.0f", unitNone, 5, "SBC" S),                               \
        en(fxonoff_txt, OFF, "SBCOn" S), lin(-50, 50, 101, "%+.0f", unitNone, 0, "XOSpc" S),                           \
        en(fxslope_txt, 0, "Slope" S), en(fxkwbratio_txt, 7, "Ratio" S),                                               \
        lin(-40, 0, 81, "%.1f", unitDb, -20, "Thresh" S), gain10(0, "Gain" S), FX_KWB_BAND(1, S), FX_KWB_BAND(2, S),   \
        FX_KWB_BAND(3, S), FX_KWB_BAND(4, S), FX_KWB_BAND(5, S), en(fxmetersel_txt, 0, "MeterSel" S)

const sFxparcfg Cfxdsp::fxparcfg_KWB[29] = {FX_KWB_SIDE("")};
const sFxparcfg Cfxdsp::fxparcfg_KWB2[58] = {FX_KWB_SIDE("A"), FX_KWB_SIDE("B")};

#undef FX_KWB_SIDE
#undef FX_KWB_BAND
// clang-format on
