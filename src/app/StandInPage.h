// The common base of the shell's stand-in pages: a component named like the page it stands in for, which shows that
// name and records every record it is handed. The real pages replace the stand-ins one by one.
#pragma once

#include "app/CallLog.h"

#include <juce_gui_basics/juce_gui_basics.h>

class StandInPage : public juce::Component
{
public:
    // `name` is the page's class name, with its index where several exist ("LanSetup 1"). GUI thread.
    explicit StandInPage(const juce::String& name)
    {
        setName(name);
        calllog::record(name, "construct");
    }

    // Every record the main content component hands out. GUI thread.
    void processMessage(sMSG* msg) { calllog::record(getName(), "processMessage", msg); }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(0xff3e3e3e));
        g.setColour(juce::Colour(0xff8a8a8a));
        g.setFont(16.0f);
        g.drawText(getName(), getLocalBounds(), juce::Justification::centred);
    }

protected:
    void recordCall(const char* what, int arg = 0) { calllog::record(getName(), what, nullptr, arg); }
};
