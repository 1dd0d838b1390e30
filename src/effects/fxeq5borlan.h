// `Cfxeq5borlan`, the editor panel of the stereo and dual Borlan EQ5 mid-range equaliser: the front plate of one
// side with its round knobs, its stepped frequency knobs, the on switch and lamp, the transformer switch, and the A/B
// legend that flips the side of the dual algorithm.
#pragma once

#include "effects/borlanpanel.h"

class Cfxeq5borlan : public BorlanPanel
{
public:
    // Rows: knobs 0-6 (parameters 1-7 of the side), then these, then the legend button.
    static constexpr int onSwitchRow = 7;
    static constexpr int lampRow = 8;
    static constexpr int transformerRow = 9;

    Cfxeq5borlan();
};
