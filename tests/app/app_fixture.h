// Fixtures of the shell tests: a private HOME (the state and key-map files go there), the working directory put
// back afterwards (the preset object moves it), the records the main content component hands out kept in order, and
// a drain that waits until every record queued so far has been handed to the pages, and writes the pages do not see.
#pragma once

#include "app/MainComponent.h"
#include "model/os_msg.h"
#include "model/pfactory.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <vector>

namespace corvel::test
{
// While one lives, a parameter's change posts no record: the pages see the new value only when something else tells
// them (a window opening, say), which is what a test of that something needs. GUI thread.
class UnseenWrites : public CrecordSink
{
public:
    UnseenWrites() : previous(getRecordSink()) { setRecordSink(this); }
    ~UnseenWrites() override { setRecordSink(previous); }
    UnseenWrites(const UnseenWrites&) = delete;
    UnseenWrites& operator=(const UnseenWrites&) = delete;

    void postRecord(const sMSG&) override {}

private:
    CrecordSink* const previous;
};

class ShellTest : public ::testing::Test
{
protected:
    ShellTest() : savedDirectory(juce::File::getCurrentWorkingDirectory())
    {
        MainContentComponent::setRecordObserver([this](const sMSG& record) { handed.push_back(record); });
    }
    ~ShellTest() override
    {
        MainContentComponent::setRecordObserver(nullptr);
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
        size_t from = handed.size(); // the first record after the previous marker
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
                others = 0;
                for (size_t i = std::min(from, handed.size()); i < handed.size() && !passed; ++i)
                {
                    if (handed[i].kind == markerKind && handed[i].id == id)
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

    // The records handed out since the list was last cleared, in order; the drains' markers among them.
    const std::vector<sMSG>& handedOut() const { return handed; }
    void clearHandedOut() { handed.clear(); }
    // How many change records of `p` were handed out since the list was last cleared.
    int recordsOf(const void* p) const
    {
        return static_cast<int>(
            std::count_if(handed.begin(), handed.end(), [p](const sMSG& r) { return r.kind == 'N' && r.ptr == p; }));
    }

    ScopedTempHome home;

private:
    static constexpr char markerKind = 'Z';

    juce::File savedDirectory;
    uint16_t markerId = 0;
    std::vector<sMSG> handed;
};
} // namespace corvel::test
