// `Cfxvntrev`, the editor panel of the vintage reverb: four faders per page, an LED ladder for each of eight
// parameters, the Vintage and Output LED switches and a three-LED input level indicator.
#pragma once

#include "effects/fxpanel.h"
#include "effects/vntmeters.h"

#include <array>
#include <memory>

// The LED that ladder `ladder` (0-7) lights for `value`, -1 for none.
int vintageLadderLed(int ladder, float value);
// The ladder that shows effect parameter `param`, -1 for none.
int vintageLadderOf(int param);

class Cfxvntrev : public FxPanel
{
public:
    static constexpr int ladders = 8;
    // Rows of the table: the three input LEDs, Vintage, the Output pair, the four faders.
    enum Row
    {
        inputHigh,
        inputMid,
        inputLow,
        vintage,
        outputOn,
        outputOff,
        firstFader,
    };

    Cfxvntrev();

    // Updates the ladder of effect parameter `param` from its value. GUI thread.
    void setLedMeter(int param);
    Cledrnd& getLadder(int ladder) { return *ladderLeds[static_cast<size_t>(ladder)]; }

protected:
    void bindExtras() override;
    int parameterChanged(const void* changed) override;
    void meterChanged(const int16_t* block) override;

private:
    std::array<std::unique_ptr<Cledrnd>, ladders> ladderLeds;
};
