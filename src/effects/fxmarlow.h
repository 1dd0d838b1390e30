// `Cfxmarlow`, the editor panel of the Marlow stereo imager: the on and mode buttons, five knobs and a one-light
// level indicator fed from the slot's meter block.
#pragma once

#include "effects/fxpanel.h"

class Cfxmarlow : public FxPanel
{
public:
    // Rows: knobs 0-4, then the on, input mode and output mode buttons.
    static constexpr int onRow = 5;
    static constexpr int inModeRow = 6;
    static constexpr int outModeRow = 7;
    static constexpr int levels = 11;

    Cfxmarlow();

    // The lit light, 0-10; starts at 0.
    int getLevel() const { return level; }
    // How many times the indicator asked to be drawn again.
    int indicatorRepaints() const { return repaints; }
    // The light a scaled reading `x` names: (1 - x) × 11, toward zero, limited to 0-10.
    static int levelFor(float x);
    // Where light `lit` stands and which image it is.
    static juce::Point<int> lightAt(int lit);
    static const char* lightImage(int lit);

protected:
    void meterChanged(const int16_t* block) override;
    void paintOver(juce::Graphics& g) override;

private:
    int level = 0;
    int repaints = 0;
};
