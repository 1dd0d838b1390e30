// `Cfxlimiter`, the editor panel of the precision limiter: six faders, the stereo-link and auto-gain switches and the
// two gain-reduction light bars fed from the slot's meter block.
#pragma once

#include "effects/fxpanel.h"
#include "effects/grledmeters.h"

class Cfxlimiter : public FxPanel
{
public:
    // Rows: faders 0-5, then the two switches.
    static constexpr int linkRow = 6;
    static constexpr int autoGainRow = 7;
    static constexpr int meters = 2;

    Cfxlimiter();

    const Climitmtr& meter(int j) const { return *bars[static_cast<size_t>(j)]; }

protected:
    void meterChanged(const int16_t* block) override;

private:
    std::array<std::unique_ptr<Climitmtr>, meters> bars;
};
