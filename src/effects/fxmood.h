// `Cfxmood`, the editor panel of the mood filter: twelve knobs, the poles and side-chain switches, and three LEDs that
// show the switches' states on its device face.
#pragma once

#include "effects/fxpanel.h"

class Cfxmood : public FxPanel
{
public:
    Cfxmood();

protected:
    void bindExtras() override;
    int parameterChanged(const void* changed) override;

private:
    void showLeds();
};
