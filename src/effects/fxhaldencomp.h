// `Cfxhaldencomp`, the editor panel of the stereo, M/S and dual Halden compressor: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxhaldencomp : public FxPanel
{
public:
    Cfxhaldencomp();
};
