// `Cfxmoddelay`, the editor panel of the modulation delay: ten knobs, three green readouts (Time, Speed, Decay), the
// LED button rows of Factor, Serial and Rtype mirrored through the slot's local switches, and the text row of the
// current reverb type.
#pragma once

#include "effects/fxpanel.h"

class Cfxmoddelay : public FxPanel
{
public:
    static constexpr int knobs = 10;
    static constexpr int readouts = 3;
    static constexpr int ledButtons = 8;
    // Table rows: knob k is row k, readout r row `knobs` + r, LED button b row `firstLed` + b.
    static constexpr int firstReadout = knobs;
    static constexpr int firstLed = knobs + readouts;
    // The effect parameter of knob k (knob-to-index table).
    static constexpr int par_idx[knobs] = {0, 2, 3, 4, 5, 6, 9, 10, 11, 12};
    static constexpr int rtypeIndex = 8;
    // Where the text row of the reverb type stands.
    static constexpr int textX = 493;
    static constexpr int textY = 43;

    Cfxmoddelay();

    // The reverb type 0-2 whose text row shows ("AMB", "CLUB", "HALL"). GUI thread.
    int getReverbType() const { return reverbType; }

protected:
    void bindExtras() override;
    int parameterChanged(const void* changed) override;
    void paintOver(juce::Graphics& g) override;

private:
    void takeReverbType();

    int reverbType = 0;
};
