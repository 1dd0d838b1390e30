// `ChannelOutput`, the page of the "Main" tab: main LR switch, pan, DCA and mute groups and automix of a strip. Until
// its page is built it stands in with its name and records the calls it receives.
#pragma once

#include "app/StandInPage.h"

class MainContentComponent;

class ChannelOutput : public StandInPage
{
public:
    explicit ChannelOutput(MainContentComponent*) : StandInPage("ChannelOutput") {}

    // Shows strip `strip` (0-35). GUI thread.
    void setParams(int strip) { recordCall("setParams", strip); }
};
