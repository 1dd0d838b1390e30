// `ChannelSends`, the page of the "Sends" tab: the sends of an input strip, or the sends into a bus. Until its page is
// built it stands in with its name and records the calls it receives.
#pragma once

#include "app/StandInPage.h"

class MainContentComponent;

class ChannelSends : public StandInPage
{
public:
    explicit ChannelSends(MainContentComponent*) : StandInPage("ChannelSends") {}

    // Shows strip `strip` (0-35). GUI thread.
    void setParams(int strip) { recordCall("setParams", strip); }
};
