// `Cfxeq1borlan`, the editor panel of the stereo and dual Borlan EQ1 program equaliser: the front plate of one side
// with its round knobs, its stepped frequency knobs and attenuation selector, the on switch and lamp, the transformer
// switch, and the A/B legend that flips the side of the dual algorithm.
#pragma once

#include "effects/borlanpanel.h"

class Cfxeq1borlan : public BorlanPanel
{
public:
    // Rows: knobs 0-8 (parameters 1-9 of the side), then these, then the legend button.
    static constexpr int onSwitchRow = 9;
    static constexpr int lampRow = 10;
    static constexpr int transformerRow = 11;

    Cfxeq1borlan();
};
