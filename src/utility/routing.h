// `Routing`, one In/Out routing page: kind 0 Input, 1 USB Returns, 2 USB Sends, 3 network sends, 4 Aux Out, 5 Main
// Out, shown in the In/Out module's tabs. Its grid depends on the model index, so the pages are rebuilt when the
// model changes. This is the shell's stand-in until the real page exists: it records every call it receives.
#pragma once

#include "app/StandInPage.h"

class Routing : public StandInPage
{
public:
    // Six pages, kinds 0-5, created by the main content component. GUI thread.
    explicit Routing(int kind);

    const int kind;
    // The model index the page was built for.
    const int model;
};
