// `Cfxdualfx`, the editor panel of the delay + chorus and delay + flanger: twelve knobs, one per parameter, with a
// green readout above each but the last (Mix), on the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxdualfx : public FxPanel
{
public:
    static constexpr int knobs = 12;
    static constexpr int readouts = 11;
    // Table rows: knob i is row i (parameter i), the readout of parameter i row `knobs` + i.
    static constexpr int firstReadout = knobs;

    Cfxdualfx();

    // The display mode of the readout of parameter i (0-10); -1 for any other index. Any thread.
    static int readoutMode(int i);
};
