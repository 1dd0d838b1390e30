// `Cfxexciter`, the editor panel of the stereo and dual exciter: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxexciter : public FxPanel
{
public:
    Cfxexciter();
};
