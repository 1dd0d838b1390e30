// The parameter rows of the equaliser algorithms: the graphic and the VeltroEQ equalisers (31 bands and a level, one
// or two sides) and the two modelled passive equalisers, each stereo or dual.
#include "model/dfactory.h"

#include "model/dfactory_rows.h"

using namespace fxrows;

// One row per line, in parameter order.
// clang-format off

// The 31 bands of one side, named by their centre frequency.
#define FX_GEQ_BANDS                                                                                                   \
    geqBand("20"), geqBand("25"), geqBand("31.5"), geqBand("40"), geqBand("50"), geqBand("63"), geqBand("80"),         \
        geqBand("100"), geqBand("125"), geqBand("160"), geqBand("200"), geqBand("250"), geqBand("315"),                \
        geqBand("400"), geqBand("500"), geqBand("630"), geqBand("800"), geqBand("1k"), geqBand("1k25"),                \
        geqBand("1k6"), geqBand("2k"), geqBand("2k5"), geqBand("3k15"), geqBand("4k"), geqBand("5k"), geqBand("6k3"),  \
        geqBand("8k"), geqBand("10k"), geqBand("12k5"), geqBand("16k"), geqBand("20k")

const sFxparcfg Cfxdsp::fxparcfg_GEQ[32] = {
    FX_GEQ_BANDS,
    geqBand("Lvl"),
};
const sFxparcfg Cfxdsp::fxparcfg_GEQ2[64] = {
    FX_GEQ_BANDS,
    geqBand("LvlA"),
    FX_GEQ_BANDS,
    geqBand("LvlB"),
};
const sFxparcfg Cfxdsp::fxparcfg_TEQ[32] = {
    FX_GEQ_BANDS,
    geqBand("Lvl"),
};
const sFxparcfg Cfxdsp::fxparcfg_TEQ2[64] = {
    FX_GEQ_BANDS,
    geqBand("LvlA"),
    FX_GEQ_BANDS,
    geqBand("LvlB"),
};

#undef FX_GEQ_BANDS

namespace
{
// The 0-10 scale of the passive equalisers' boost, attenuation and width knobs.
constexpr sFxparcfg scale10(float def, const char* name)
{
    return lin(0, 10, 101, "%.1f", unitNone, def, name);
}
} // namespace

// One side of the program equaliser; S is the name suffix of the side ("" on the stereo algorithm).
#define FX_P1A_SIDE(S)                                                                                                 \
    en(fxonoff_txt, ON, "On" S), gain12(0, "Gain" S), scale10(0, "LoBoost" S), en(fxp1alofreq_txt, 2, "LoFreq" S),     \
        scale10(0, "LoAtten" S), scale10(5, "HiWidth" S), scale10(0, "HiBoost" S), en(fxp1ahifreq_txt, 3, "HiFreq" S), \
        scale10(0, "HiAtten" S), en(fxp1aattenf_txt, 1, "HiAttenF" S), en(fxonoff_txt, OFF, "Transf" S)

// One side of the mid-range equaliser.
#define FX_PQ5_SIDE(S)                                                                                                 \
    en(fxonoff_txt, ON, "On" S), gain12(0, "Gain" S), en(fxpq5lofreq_txt, 0, "LoFreq" S), scale10(0, "LoBoost" S),     \
        en(fxpq5midfreq_txt, 4, "MidFreq" S), scale10(0, "MidCut" S), en(fxpq5hifreq_txt, 2, "HiFreq" S),              \
        scale10(0, "HiBoost" S), en(fxonoff_txt, OFF, "Transf" S)

const sFxparcfg Cfxdsp::fxparcfg_P1A[11] = {FX_P1A_SIDE("")};
const sFxparcfg Cfxdsp::fxparcfg_P1A2[22] = {FX_P1A_SIDE("A"), FX_P1A_SIDE("B")};
const sFxparcfg Cfxdsp::fxparcfg_PQ5[9] = {FX_PQ5_SIDE("")};
const sFxparcfg Cfxdsp::fxparcfg_PQ5S[18] = {FX_PQ5_SIDE("A"), FX_PQ5_SIDE("B")};

#undef FX_P1A_SIDE
#undef FX_PQ5_SIDE
// clang-format on
