// `Cfxwavdesign`, the editor panel of the wave designer: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxwavdesign : public FxPanel
{
public:
    Cfxwavdesign();
};
