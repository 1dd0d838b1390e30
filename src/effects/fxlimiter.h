// `Cfxlimiter`, the editor panel of the precision limiter: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxlimiter : public FxPanel
{
public:
    Cfxlimiter();
};
