// `RecorderControl`, the USB recorder page of the USB Recorder window. This is the shell's stand-in until the real
// page exists: it records every call it receives.
#pragma once

#include "app/StandInPage.h"

class MainContentComponent;

class RecorderControl : public StandInPage
{
public:
    // Created once by the main content component. GUI thread.
    explicit RecorderControl(MainContentComponent* main);

    // Selects the row of the current recorder file; called each time the window opens. GUI thread.
    void scanListForActiveTitle();

private:
    MainContentComponent* const mainContentComponent;
};
