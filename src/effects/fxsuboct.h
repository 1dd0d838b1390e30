// `Cfxsuboct`, the editor panel of the suboctaver: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxsuboct : public FxPanel
{
public:
    Cfxsuboct();
};
