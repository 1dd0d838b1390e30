// `Cfxstpitch`, the editor panel of the stereo pitch shifter: six knobs on its device face.
#pragma once

#include "effects/fxpanel.h"

class Cfxstpitch : public FxPanel
{
public:
    Cfxstpitch();
};
