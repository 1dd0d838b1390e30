// `Cfxchorus`, the editor panel of the stereo chorus, flanger and phaser: up to twelve knobs, one per parameter, on
// the face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxchorus : public FxPanel
{
public:
    Cfxchorus();
};
