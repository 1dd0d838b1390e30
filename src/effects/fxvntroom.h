// `Cfxvntroom`, the editor panel of the vintage room: twelve seven-segment readouts edited by dragging on them and
// four 20-LED level meters, on a painted front.
#pragma once

#include "effects/fxpanel.h"
#include "effects/vntmeters.h"

#include <array>

class Cfxvntroom : public FxPanel
{
public:
    static constexpr int readouts = 12;
    static constexpr int meters = 4;

    Cfxvntroom();

    // Meter 0-3: fed by the slot's meter values 0, 1, 12 and 13.
    Cvntroommtr& getMeter(int m) { return meter[static_cast<size_t>(m)]; }
    // The readout of parameter i (0-11); its row in the table is i.
    static juce::Point<int> readoutPlace(int i);

protected:
    void bindExtras() override;
    void meterChanged(const int16_t* block) override;
    void paintOver(juce::Graphics& g) override;

private:
    std::array<Cvntroommtr, meters> meter;
};
