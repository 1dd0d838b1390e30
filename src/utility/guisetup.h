// `GuiSetup`, the GUI preferences page (switches, the key-mapping editor, the window reset), shown in the setup module.
// This is the shell's stand-in until the real page exists: it records every call it receives.
#pragma once

#include "app/StandInPage.h"

class GuiSetup : public StandInPage
{
public:
    // Created once by the main content component. GUI thread.
    GuiSetup();
};
