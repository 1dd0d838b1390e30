// Fixtures of the shell tests: a private HOME (the state and key-map files go there), the working directory put
// back afterwards (the preset object moves it), the call log of the stand-in pages switched on, and a drain that
// waits until every record queued so far has been handed to the pages.
#pragma once

#include "app/CallLog.h"
#include "app/MainComponent.h"
#include "model/os_msg.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <vector>

namespace corvel::test
{
class ShellTest : public ::testing::Test
{
protected:
    ShellTest() : savedDirectory(juce::File::getCurrentWorkingDirectory()) { calllog::enable(true); }
    ~ShellTest() override
    {
        calllog::enable(false);
        savedDirectory.setAsCurrentWorkingDirectory();
    }

    // Queues a marker behind everything queued so far and runs the message loop until the pages have been handed
    // it: every earlier record has then been posted, and the queue thread has run the offline logic on it. A callback
    // the framework runs asynchronously meanwhile (a tab bar's change message, say) may write a value whose record is
    // queued behind the marker, so the drain queues markers until one passes with no other record handed out since
    // the previous one. False when that did not happen within the time-out.
    bool drainQueue(int timeoutMs = 10000)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
        size_t from = 0; // the first call after the previous marker
        for (bool first = true;; first = false)
        {
            const uint16_t id = ++markerId;
            const sMSG marker = makeMessageRecord(markerKind, 0, id, nullptr);
            if (ui::qmain == nullptr || !ui::qmain->sendMessagePos(&marker, false, false))
                return false;
            bool passed = false;
            int others = 0;
            while (!passed)
            {
                if (juce::Time::getMillisecondCounter() >= deadline)
                    return false;
                juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
                const std::vector<sCall> calls = calllog::calls();
                others = 0;
                for (size_t i = std::min(from, calls.size()); i < calls.size() && !passed; ++i)
                {
                    const sCall& c = calls[i];
                    if (c.who != "FaderSection" || c.what != juce::String("processMessage"))
                        continue;
                    if (c.record.kind == markerKind && c.record.id == id)
                    {
                        passed = true;
                        from = i + 1;
                    }
                    else
                        ++others;
                }
            }
            if (!first && others == 0)
                return true;
        }
    }

    // The pages that were handed records, in order, for records of kind `kind`.
    static juce::StringArray receivers(char kind)
    {
        juce::StringArray who;
        for (const sCall& c : calllog::calls())
            if (c.what == juce::String("processMessage") && c.record.kind == kind)
                who.add(c.who);
        return who;
    }

    ScopedTempHome home;

private:
    static constexpr char markerKind = 'Z';

    juce::File savedDirectory;
    uint16_t markerId = 0;
};
} // namespace corvel::test
