// `Cfxeq5borlan`, the editor panel of the stereo and dual Borlan EQ5 mid-range equaliser: the device face of its
// algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxeq5borlan : public FxPanel
{
public:
    Cfxeq5borlan();
};
