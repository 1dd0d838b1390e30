// The rig of the tests that drive the whole editor against the emulator: the main content component in a window with
// a private HOME, connected as "-i" connects (no synchronisation), the emulator's log of received datagrams read as
// it grows, a drain that waits until the pages have handled everything queued (and the queue thread has sent it), a
// marker request that tells when everything sent so far has arrived, and the rule of what a look around may send.
// Every wait runs the message loop until an event is seen, bounded in time.
#pragma once

#include "e2e/emulator_harness.h"
#include "e2e/sync_harness.h"

#include "app/MainComponent.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "link/link_test_support.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace corvel::test
{
// One datagram the emulator received.
struct Received
{
    std::string address; // empty for a datagram that is not an OSC message
    std::string tags;
    std::vector<std::string> args; // each argument's text
    std::string raw;               // the first bytes of a datagram that is not an OSC message
    std::string peer;              // the sender, "IP:PORT"

    std::string text() const
    {
        std::string t = address.empty() ? "raw \"" + raw + "\"" : address;
        if (!tags.empty())
            t += " ," + tags;
        for (const std::string& a : args)
            t += " " + a;
        return t;
    }
};

// The emulator's event log, read from where the last read stopped.
class ReceivedLog
{
public:
    explicit ReceivedLog(juce::File f) : file(std::move(f)) {}

    // The datagrams received that were logged since the last call.
    std::vector<Received> readNew()
    {
        std::vector<Received> out;
        juce::FileInputStream in(file);
        if (!in.openedOk())
            return out;
        in.setPosition(offset);
        const juce::String text = in.readEntireStreamAsString();
        // Only whole lines: the emulator may be writing the last one.
        const int end = text.lastIndexOfChar('\n');
        if (end < 0)
            return out;
        offset += text.substring(0, end + 1).getNumBytesAsUTF8();
        juce::StringArray lines;
        lines.addLines(text.substring(0, end));
        for (const juce::String& line : lines)
        {
            const juce::var e = juce::JSON::parse(line);
            if (e["dir"].toString() != "in")
                continue;
            Received r;
            r.address = e["addr"].toString().toStdString();
            r.tags = e["tags"].toString().toStdString();
            r.raw = e["raw"].toString().toStdString();
            r.peer = e["peer"].toString().toStdString();
            if (const juce::Array<juce::var>* args = e["args"].getArray())
                for (const juce::var& a : *args)
                    r.args.push_back(a.isString() ? "\"" + a.toString().toStdString() + "\""
                                                  : a.toString().toStdString());
            out.push_back(std::move(r));
        }
        return out;
    }

private:
    juce::File file;
    juce::int64 offset = 0;
};

// What the editor may send while the user only looks: the preferences of /-localprefs, the subscription and
// keep-alive commands, address-only requests, and the analyser's source and position, which follow the view.
inline bool allowedWhileLooking(const Received& r)
{
    static const std::set<std::string> upkeep = {"/xinfo", "/status",         "/xremotenfb",
                                                 "/renew", "/batchsubscribe", "/unsubscribe"};
    if (r.address.empty())
        return r.raw == "/xinfo";
    if (r.args.empty() || upkeep.count(r.address) != 0)
        return true;
    return r.address.rfind("/-localprefs/", 0) == 0 || r.address == "/-stat/rta/source" ||
           r.address == "/-stat/rta/pos";
}

// Closes the lost-connection notice as a user would, so that a loss never leaves the test inside its modal loop.
class NoticeDismisser : private juce::Timer
{
public:
    NoticeDismisser() { startTimer(50); }
    ~NoticeDismisser() override { stopTimer(); }

    int dismissed = 0;

private:
    void timerCallback() override
    {
        juce::Desktop& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* box = dynamic_cast<juce::AlertWindow*>(desktop.getComponent(i)))
                if (box->getName() == lostconnection::noticeTitle && box->isCurrentlyModal())
                {
                    box->exitModalState(1);
                    ++dismissed;
                }
    }
};

class EditorRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(insideSandbox()) << "this test opens sockets and runs only inside tools/netns-run";
        linktest::resetConnectionState();
        MainContentComponent::setRecordObserver([this](const sMSG& record) { handed.push_back(record); });
        logFile = juce::File::createTempFile(".jsonl");
        ASSERT_TRUE(emulator.start(nextEmulatorAddress(), {"--log", logFile.getFullPathName().toStdString()}));
        log = std::make_unique<ReceivedLog>(logFile);
    }

    void TearDown() override
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        if (mc != nullptr)
        {
            if (osc_comm != nullptr)
            {
                osc_comm->gooffline();
                osc_comm->setDialogs(nullptr);
            }
            mc->saveWindowsStates(false);
            window->clearContentComponent();
            mc.reset();
        }
        window.reset();
        emulator.stop();
        logFile.deleteFile();
        MainContentComponent::setRecordObserver(nullptr);
        // The connection settings and the tab go back to what the other tests of this process start from.
        linktest::resetConnectionState();
        local->chntab->setInt(-1);
    }

    // The main content component in a window, on a fresh state, offline. The shared local values it reads are set
    // first, as earlier tests of this process may have left them (the connection state is reset before each test).
    // The link's questions are answered "Cancel".
    void openEditor()
    {
        initializePfactory(); // the trees live for the whole process; the first main component builds them
        local->busmaster->setInt(10);
        local->chan->selidx->setInt(0);
        window = std::make_unique<juce::DocumentWindow>("main", juce::Colours::black, 0, true);
        mc = std::make_unique<MainContentComponent>(window.get());
        window->setContentNonOwned(mc.get(), true);
        window->setVisible(true);
        osc_comm->setDialogs(&dialogs);
        settle();
    }

    // Connects to the emulator's address without a synchronisation and waits until the connect pass has ended (its
    // clock arrived and its progress window closed).
    void connect()
    {
        const std::string ip = emulator.address();
        root->localprefs->ipaddr->setString(ip.c_str());
        root->localprefs->ipname->setString("");
        local->autoconnsync->setInt(1);
        osc_comm->findDevice(ip.c_str());
        ASSERT_TRUE(pumpUntil([] { return osc_comm->online.load(); })) << "not connected";
        ASSERT_TRUE(pumpUntil([&] { return arrived("/-action/setclock"); })) << "the connect pass did not end";
        ASSERT_TRUE(pumpUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
        settle();
        mark();
    }

    // Waits until the pages have been handed a marker queued behind everything queued so far, twice, so that the
    // records the pages post in reply have been handled (and, online, sent) too.
    void settle()
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            handed.clear();
            const uint16_t id = ++drainId;
            const sMSG marker = makeMessageRecord('Z', 0, id, nullptr);
            ASSERT_NE(ui::qmain, nullptr);
            ASSERT_TRUE(ui::qmain->sendMessagePos(&marker, false, false));
            const bool seen = pumpUntil(
                [&]
                {
                    for (const sMSG& r : handed)
                        if (r.kind == 'Z' && r.id == id)
                            return true;
                    return false;
                });
            ASSERT_TRUE(seen) << "the queue did not drain";
        }
    }

    // Sends an address-only request for an address the mixer does not know and waits until the emulator logged it:
    // everything the editor sent before has arrived. Returns what arrived since the previous marker.
    std::vector<Received> mark()
    {
        const std::string address = "/marker/" + std::to_string(++markId);
        osc_comm->send_text(address.c_str());
        std::vector<Received> before;
        bool found = false;
        const bool seen = pumpUntil(
            [&]
            {
                fetch();
                for (size_t k = 0; k < pending.size() && !found; ++k)
                    if (pending[k].address == address)
                    {
                        before.assign(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(k));
                        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(k + 1));
                        found = true;
                    }
                return found;
            });
        EXPECT_TRUE(seen) << "the marker did not arrive";
        return before;
    }

    // Whether a datagram to `address` arrived that was not yet handed out by `mark`.
    bool arrived(const std::string& address)
    {
        fetch();
        for (const Received& r : pending)
            if (r.address == address)
                return true;
        return false;
    }

    // Changes the console silently ("set ADDRESS ,T VALUE").
    void setOnConsole(const std::string& line) { ASSERT_TRUE(emulator.command("set " + line).has_value()) << line; }
    // The console changes a value and tells the editor.
    void pushFromConsole(const std::string& line) { ASSERT_TRUE(emulator.command("push " + line).has_value()) << line; }

    ScopedTempHome home;
    EmulatorProcess emulator;
    juce::File logFile;
    std::unique_ptr<ReceivedLog> log;
    linktest::ScriptedDialogs dialogs;
    std::unique_ptr<juce::DocumentWindow> window;
    std::unique_ptr<MainContentComponent> mc;

private:
    void fetch()
    {
        for (Received& r : log->readNew())
            pending.push_back(std::move(r));
    }

    std::vector<Received> pending;
    std::vector<sMSG> handed; // the records the main content component handed out since the last settle
    uint16_t drainId = 0;
    int markId = 0;
};
} // namespace corvel::test
