// `ChannelCompressor`, the page of the "Comp" tab: the compressor of a channel, bus or the main LR. Until its page is
// built it stands in with its name and records the calls it receives.
#pragma once

#include "app/StandInPage.h"

class MainContentComponent;

class ChannelCompressor : public StandInPage
{
public:
    explicit ChannelCompressor(MainContentComponent*) : StandInPage("ChannelCompressor") {}

    // Shows strip `strip` (0-35). GUI thread.
    void setParams(int strip) { recordCall("setParams", strip); }
};
