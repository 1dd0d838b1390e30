// `LanSetup`, a network settings page: mode 0 LAN, 1 WLAN client, 2 access point, shown in the setup module's tabs.
// This is the shell's stand-in until the real page exists: it records every call it receives.
#pragma once

#include "app/StandInPage.h"

class LanSetup : public StandInPage
{
public:
    // Three instances, modes 0-2, created once by the main content component. GUI thread.
    explicit LanSetup(int mode);

    // Records each layout pass: the setup module lays the page out again whenever its tab is brought up. GUI thread.
    void resized() override { recordCall("resized", mode); }

    const int mode;
};
