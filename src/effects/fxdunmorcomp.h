// `Cfxdunmorcomp`, the editor panel of the stereo and dual Dunmor compressor: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxdunmorcomp : public FxPanel
{
public:
    Cfxdunmorcomp();
};
