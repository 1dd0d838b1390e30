// `Cfxrevrevers`, the editor panel of the reverse reverb: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxrevrevers : public FxPanel
{
public:
    Cfxrevrevers();
};
