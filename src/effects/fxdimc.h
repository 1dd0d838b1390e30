// `Cfxdimc`, the editor panel of the dimensional chorus: power, mode and dry switches, the four mode switches and the
// Off switch that stands for no mode switch on, on its device face.
#pragma once

#include "effects/fxpanel.h"

class Cfxdimc : public FxPanel
{
public:
    Cfxdimc();

    // Re-shows the four mode switches from their parameters and lights Off exactly while all four are off. GUI thread.
    void setoffswitch();

protected:
    void bindExtras() override;
    int parameterChanged(const void* changed) override;
    void clicked(int row) override;

private:
    bool anyModeOn() const;
};
