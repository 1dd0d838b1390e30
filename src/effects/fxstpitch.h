// `Cfxstpitch`, the editor panel of the stereo pitch shifter: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxstpitch : public FxPanel
{
public:
    Cfxstpitch();
};
