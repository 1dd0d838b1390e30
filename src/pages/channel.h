// `ChannelDetails`, the page of the "Channel" tab: a one-screen overview of the selected strip. Until its page is built
// it stands in with its name and records the calls it receives.
#pragma once

#include "app/StandInPage.h"

class MainContentComponent;

class ChannelDetails : public StandInPage
{
public:
    explicit ChannelDetails(MainContentComponent*) : StandInPage("ChannelDetails") {}

    // Shows strip `strip` (0-35). GUI thread.
    void setParams(int strip) { recordCall("setParams", strip); }
};
