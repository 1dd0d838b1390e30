// `Cfxprentacomp`, the editor panel of the stereo and dual Prenta compressor: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxprentacomp : public FxPanel
{
public:
    Cfxprentacomp();
};
