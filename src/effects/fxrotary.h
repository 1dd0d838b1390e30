// `Cfxrotary`, the editor panel of the rotary speaker: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxrotary : public FxPanel
{
public:
    Cfxrotary();
};
