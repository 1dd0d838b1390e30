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
    // it: every earlier record has then been posted, and the queue thread has run the offline logic on it. False
    // when it did not arrive within the time-out.
    bool drainQueue(int timeoutMs = 10000)
    {
        const uint16_t id = ++markerId;
        const sMSG marker = makeMessageRecord('Z', 0, id, nullptr);
        if (ui::qmain == nullptr || !ui::qmain->sendMessagePos(&marker, false, false))
            return false;
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
        while (juce::Time::getMillisecondCounter() < deadline)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
            for (const sCall& c : calllog::calls())
                if (c.who == "FaderSection" && c.record.kind == 'Z' && c.record.id == id)
                    return true;
        }
        return false;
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
    juce::File savedDirectory;
    uint16_t markerId = 0;
};
} // namespace corvel::test
