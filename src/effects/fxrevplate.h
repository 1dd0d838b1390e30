// `Cfxrevplate`, the editor panel of the plate reverb: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxrevplate : public FxPanel
{
public:
    Cfxrevplate();
};
