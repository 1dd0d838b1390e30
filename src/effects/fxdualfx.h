// `Cfxdualfx`, the editor panel of the delay + chorus and delay + flanger: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxdualfx : public FxPanel
{
public:
    Cfxdualfx();
};
