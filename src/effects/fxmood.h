// `Cfxmood`, the editor panel of the mood filter: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxmood : public FxPanel
{
public:
    Cfxmood();
};
