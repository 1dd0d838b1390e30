// `Cfxdpitch`, the editor panel of the dual pitch shifter: a row of knobs per voice, Mix and HiCut on its device face.
#pragma once

#include "effects/fxpanel.h"

class Cfxdpitch : public FxPanel
{
public:
    Cfxdpitch();
};
