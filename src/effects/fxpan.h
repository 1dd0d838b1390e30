// `Cfxpan`, the editor panel of the tremolo and panner: nine knobs on its device face, a knob without a parameter
// hidden.
#pragma once

#include "effects/fxpanel.h"

class Cfxpan : public FxPanel
{
public:
    Cfxpan();
};
