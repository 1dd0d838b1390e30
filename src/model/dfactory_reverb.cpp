// The parameter rows of the reverbs (groups 1 and 2): the hall, chamber, room, rich plate, plate and ambience
// reverbs that share one paged panel, the gated and reverse reverbs, and the vintage room and vintage reverb.
#include "model/dfactory.h"

#include "model/dfactory_rows.h"

using namespace fxrows;

// One row per line, in parameter order.
// clang-format off

const sFxparcfg Cfxdsp::fxparcfg_HALL[12] = {
    preDelay(20),
    reverbDecay(1.57f),
    reverbSize(60),
    damping(5740),
    diffusion(25),
    reverbLevel(0),
    loCut(83),
    hiCut(7200, "HiCut"),
    bassMult(0.95f),
    spread(25),
    lin(0, 250, 51, "%.0f", unitNone, 50, "Shape"),
    lin(0, 100, 21, "%.0f", unitNone, 30, "ModSpeed"),
};

const sFxparcfg Cfxdsp::fxparcfg_CHAM[16] = {
    preDelay(24),
    reverbDecay(1.2f),
    reverbSize(40),
    damping(8000),
    diffusion(20),
    reverbLevel(0),
    loCut(20),
    hiCut(10000),
    bassMult(1.0f),
    spread(25),
    lin(0, 250, 51, "%.0f", unitNone, 100, "Shape"),
    lin(0, 100, 51, "%.0f", unitNone, 40, "Spin"),
    lin(0, 200, 101, "%.0f", unitMs, 30, "ERLeft"),
    lin(0, 200, 101, "%.0f", unitMs, 40, "ERRight"),
    percent(50, "ERLvlL"),
    percent(50, "ERLvlR"),
};

const sFxparcfg Cfxdsp::fxparcfg_ROOM[16] = {
    preDelay(10),
    reverbDecay(0.6f),
    reverbSize(20),
    damping(10000),
    diffusion(20),
    reverbLevel(0),
    loCut(20),
    hiCut(12000),
    bassMult(1.0f),
    spread(25),
    lin(0, 250, 51, "%.0f", unitNone, 100, "Shape"),
    lin(0, 100, 51, "%.0f", unitNone, 30, "Spin"),
    lin(0, 1200, 601, "%.0f", unitMs, 0, "EcLeft"),
    lin(0, 1200, 601, "%.0f", unitMs, 0, "EcRight"),
    feedback(0, "EcFbL"),
    feedback(0, "EcFbR"),
};

const sFxparcfg Cfxdsp::fxparcfg_RPLT[16] = {
    preDelay(10),
    reverbDecay(1.8f),
    reverbSize(30),
    damping(9000),
    diffusion(25),
    reverbLevel(0),
    loCut(50),
    hiCut(12000),
    bassMult(0.9f),
    spread(25),
    lin(0, 100, 51, "%.0f", unitNone, 50, "Attack"),
    lin(0, 100, 51, "%.0f", unitNone, 30, "Spin"),
    lin(0, 1200, 601, "%.0f", unitMs, 0, "EcLeft"),
    lin(0, 1200, 601, "%.0f", unitMs, 0, "EcRight"),
    feedback(0, "EcFbL"),
    feedback(0, "EcFbR"),
};

const sFxparcfg Cfxdsp::fxparcfg_PLAT[12] = {
    preDelay(0),
    reverbDecay(1.6f),
    reverbSize(40),
    damping(10000),
    diffusion(25),
    reverbLevel(0),
    loCut(80),
    hiCut(10000),
    bassMult(1.0f),
    lg(10, 500, 51, "%.0f", unitHz, 200, "Xover"),
    lin(0, 100, 51, "%.0f", unitNone, 20, "ModDepth"),
    lin(0, 100, 21, "%.0f", unitNone, 30, "ModSpeed"),
};

const sFxparcfg Cfxdsp::fxparcfg_AMBI[10] = {
    preDelay(0),
    reverbDecay(0.8f),
    reverbSize(30),
    damping(10000),
    diffusion(20),
    reverbLevel(0),
    loCut(20),
    hiCut(12000),
    percent(50, "Mod"),
    percent(50, "TailGain"),
};

const sFxparcfg Cfxdsp::fxparcfg_GATE[10] = {
    preDelay(0),
    envTime(140, 1000, 300, "Decay"),
    lin(0, 30, 31, "%.0f", unitNone, 5, "Attack"),
    lin(1, 50, 50, "%.0f", unitNone, 25, "Density"),
    spread(25),
    reverbLevel(0),
    loCut(20),
    hiCut(5000, "HiSvFreq"),
    lin(-30, 0, 61, "%.1f", unitDb, 0, "HiSvGain"),
    diffusion(20),
};

const sFxparcfg Cfxdsp::fxparcfg_RVRS[9] = {
    preDelay(0),
    envTime(140, 1000, 400, "Decay"),
    lin(0, 50, 51, "%.0f", unitNone, 25, "Rise"),
    diffusion(20),
    spread(25),
    reverbLevel(0),
    loCut(20),
    hiCut(5000, "HiSvFreq"),
    lin(-30, 0, 61, "%.1f", unitDb, 0, "HiSvGain"),
};

// The defaults are those of the first effect unit's console setting; the readouts show the decay with two
// decimals, the high cut in kHz and the room size in metres.
const sFxparcfg Cfxdsp::fxparcfg_VRM[13] = {
    lin(0, 200, 101, "%.0f", unitMs, 20, "RevDelay"),
    lin(0.1f, 5, 246, "%.2f", unitS, 1.94f, "Decay"),
    lin(2, 100, 50, "%.0f", unitM, 24, "Size"),
    lin(0, 100, 51, "%.0f", unitNone, 30, "Density"),
    percent(22, "ERLevel"),
    reverbLevel(0),
    lin(0.5f, 2, 16, "%.1f", unitNone, 1.1f, "LoMult"),
    lin(0.1f, 1, 10, "%.1f", unitNone, 0.7f, "HiMult"),
    loCut(97),
    lin(1000, 20000, 191, "%.0kf", unitHz, 10400, "HiCut"),
    lin(0, 100, 101, "%.0f", unitMs, 28, "ERLeft"),
    lin(0, 100, 101, "%.0f", unitMs, 34, "ERRight"),
    en(fxonoff_txt, OFF, "Freeze"),
};

// The ranges follow the panel's LED ladders, whose lowest LED lights at the bottom of each range.
const sFxparcfg Cfxdsp::fxparcfg_VREV[10] = {
    lin(0, 120, 61, "%.0f", unitMs, 20, "PreDelay"),
    lin(0.4f, 4.5f, 42, "%.1f", unitS, 2.0f, "Decay"),
    percent(50, "Mod"),
    en(fxonoff_txt, ON, "Vintage"),
    en(fxoutput_txt, 0, "Output"),
    reverbLevel(0),
    loCut(20),
    lg(10000, 20000, 51, "%.1kf", unitHz, 16000, "HiCut"),
    lg(0.5f, 2, 51, "%.2f", unitNone, 1.0f, "LoMult"),
    lin(0.25f, 1, 76, "%.2f", unitNone, 0.75f, "HiMult"),
};
// clang-format on
