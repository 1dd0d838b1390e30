// `Cfxchorus`, the editor panel of the stereo chorus, flanger and phaser: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxchorus : public FxPanel
{
public:
    Cfxchorus();
};
