// `Csnapshotcontrol`, the snapshot page of the Snapshots window. This is the shell's stand-in until the real page
// exists: it records every call it receives.
#pragma once

#include "app/StandInPage.h"

class MainContentComponent;

class Csnapshotcontrol : public StandInPage
{
public:
    // Created once by the main content component. GUI thread.
    explicit Csnapshotcontrol(MainContentComponent* main);

private:
    MainContentComponent* const mainContentComponent;
};
