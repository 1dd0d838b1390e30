// `Cfxdeesser`, the editor panel of the stereo and dual de-esser: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxdeesser : public FxPanel
{
public:
    Cfxdeesser();
};
