// `Cfxvntrev`, the editor panel of the vintage reverb: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxvntrev : public FxPanel
{
public:
    Cfxvntrev();
};
