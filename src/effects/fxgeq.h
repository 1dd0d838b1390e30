// `Cfxgeq`, the editor panel of the stereo and dual graphic and VeltroEQ equalisers: 31 band faders and a level fader
// of one side on a painted rack front, and the A/B switch of the dual algorithms.
#pragma once

#include "effects/fxpanel.h"

class Cfxgeq : public FxPanel
{
public:
    // The rows of the table: the bands, the level fader, the A/B switch.
    static constexpr int bands = 31;
    static constexpr int levelRow = 31;
    static constexpr int sideRow = 32;

    Cfxgeq();

protected:
    int sideFirst(int layer, int algorithm) const override;
    void bindExtras() override;
    void paintOver(juce::Graphics& g) override;
};
