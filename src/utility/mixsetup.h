// `MixerSetup`, the audio and MIDI settings page, shown in the setup module. This is the shell's stand-in until the
// real page exists: it records every call it receives.
#pragma once

#include "app/StandInPage.h"

class MixerSetup : public StandInPage
{
public:
    // Created once by the main content component. GUI thread.
    MixerSetup();
};
