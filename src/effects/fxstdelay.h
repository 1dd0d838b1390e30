// `Cfxstdelay`, the editor panel of the stereo delay: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxstdelay : public FxPanel
{
public:
    Cfxstdelay();
};
