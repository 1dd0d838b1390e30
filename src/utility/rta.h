// `RtaPage`, the analyser page of the RTA window. This is the shell's stand-in until the real page exists: it records
// every call it receives.
#pragma once

#include "app/StandInPage.h"

class MainContentComponent;

class RtaPage : public StandInPage
{
public:
    // Created once by the main content component. GUI thread.
    explicit RtaPage(MainContentComponent* main);

    // Resets the analyser and subscribes its meter slot; called each time the window opens. GUI thread.
    void initRta();

private:
    MainContentComponent* const mainContentComponent;
};
