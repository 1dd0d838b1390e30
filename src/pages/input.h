// `ChannelInput`, the page of the "Input" tab: source, headamp, USB return, trim, polarity, low cut, link and insert.
// Until its page is built it stands in with its name and records the calls it receives.
#pragma once

#include "app/StandInPage.h"

class MainContentComponent;

class ChannelInput : public StandInPage
{
public:
    explicit ChannelInput(MainContentComponent*) : StandInPage("ChannelInput") {}

    // Shows strip `strip` (0-35). GUI thread.
    void setParams(int strip) { recordCall("setParams", strip); }
};
