// A record of the calls that pages, sections and the main window receive (which page, which operation, which queue
// record), so tests can check the hand-out of records, the commands and the window operations without reaching
// into each page. It records nothing until a test switches it on, so the running program pays one relaxed load per
// call.
#pragma once

#include "model/os_msg.h"

#include <juce_core/juce_core.h>

#include <vector>

struct sCall
{
    juce::String who;  // the page or section ("FaderSection", "LanSetup 1", ...)
    juce::String what; // the operation ("processMessage", "initMeters", ...)
    sMSG record;       // the record handed over, for processMessage; zero otherwise
    int arg = 0;       // the first integer argument, where the call has one
};

namespace calllog
{
// Switches recording on or off; switching it on clears the log. Any thread.
void enable(bool on);
bool enabled();

// Appends one call while recording is on. GUI thread.
void record(const juce::String& who, const char* what, const sMSG* msg = nullptr, int arg = 0);
// The same for a caller named by a literal: the name becomes a string only while recording, since the pages call
// this for every record they are handed.
inline void record(const char* who, const char* what, const sMSG* msg = nullptr, int arg = 0)
{
    if (enabled())
        record(juce::String(who), what, msg, arg);
}

// The calls recorded so far, and clearing them. GUI thread.
std::vector<sCall> calls();
void clear();
} // namespace calllog
