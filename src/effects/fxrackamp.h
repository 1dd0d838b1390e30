// `Cfxrackamp`, the editor panel of the stereo and dual guitar amp: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxrackamp : public FxPanel
{
public:
    Cfxrackamp();
};
