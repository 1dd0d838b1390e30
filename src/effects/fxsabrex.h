// `Cfxsabrex`, the editor panel of the Sabrex two-channel enhancer: both halves side by side, each with its power
// button and its low contour, process and gain knobs.
#pragma once

#include "effects/fxpanel.h"

class Cfxsabrex : public FxPanel
{
public:
    // Rows: knobs 0-5, then the power buttons of halves A and B.
    static constexpr int powerARow = 6;
    static constexpr int powerBRow = 7;

    Cfxsabrex();
};
