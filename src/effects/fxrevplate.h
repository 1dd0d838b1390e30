// `Cfxrevplate`, the editor panel of the plate reverb: twelve knobs, one per parameter.
#pragma once

#include "effects/fxpanel.h"

class Cfxrevplate : public FxPanel
{
public:
    Cfxrevplate();
};
