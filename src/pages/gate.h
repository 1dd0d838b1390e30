// `ChannelGate`, the page of the "Gate" tab: the gate of an input channel. Until its page is built it stands in with
// its name and records the calls it receives.
#pragma once

#include "app/StandInPage.h"

class MainContentComponent;

class ChannelGate : public StandInPage
{
public:
    explicit ChannelGate(MainContentComponent*) : StandInPage("ChannelGate") {}

    // Shows strip `strip` (0-35). GUI thread.
    void setParams(int strip) { recordCall("setParams", strip); }
};
