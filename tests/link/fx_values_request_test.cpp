// The request for an effect unit's values after the mixer reported a new type: the link asks for /fx/N/par while
// online, once per change, and never while a synchronisation pass runs (the pass reads the values itself, and a
// request of its own would replace the pass's outstanding one); the program's own type changes ask nothing here. The
// Threaded suite applies the types on a real queue thread.
#include "link/OscCom.h"
#include "link_test_support.h"

#include "model/os_msg.h"
#include "model/pfactory_root.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

namespace
{
using linktest::i32;
using linktest::packet;

constexpr const char* mixerIp = "127.0.0.2";

// Hooks that say whether a synchronisation pass runs.
class PassHooks : public osc::LinkHooks
{
public:
    std::atomic<bool> running{false};
    bool synchronisationRunning() const override { return running.load(); }
};

int typeValueOf(const char* name)
{
    for (int v = 0; v < Cfxdsp::numAlgorithms; ++v)
        if (std::string(fxtype_txt[v]) == name)
            return v;
    return -1;
}

// A received message applied to the mixer tree, as the queue thread applies it.
void receive(const std::vector<char>& m)
{
    root->processOscMessage(m.data(), static_cast<int>(m.size()));
}
} // namespace

TEST(FxValuesRequest, AMixerReportedTypeAsksForTheUnitsValuesOnlineAndNotDuringAPass)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    linktest::resetConnectionState();
    linktest::LoopbackPeer mixer(mixerIp, osc::OscCom::mixerPort);
    ASSERT_TRUE(mixer.isBound());
    ConnectionLogic page;
    linktest::RecordingLink link(&page);
    PassHooks hooks;
    link.setHooks(&hooks);
    link.findDevice(mixerIp);
    Cparam* type = root->fx[1]->type;
    type->setInt(typeValueOf("HALL"));
    root->fx[3]->type->setInt(typeValueOf("HALL")); // the last case's type is new to the unit, also in a repeat

    struct Case
    {
        const char* what;
        bool online, passRunning;
        std::function<void()> act;
        const char* asked; // the request made, or empty
    };
    const Case cases[] = {
        {"the mixer's new type", true, false, [] { receive(packet("/fx/2/type", {i32(typeValueOf("DLY"))})); },
         "/fx/2/par"},
        {"the type the unit has", true, false, [] { receive(packet("/fx/2/type", {i32(typeValueOf("DLY"))})); }, ""},
        {"the whole unit", true, false,
         [] {
             receive(packet("/fx/2", {i32(typeValueOf("PIT")), i32(0)}));
         },
         "/fx/2/par"},
        {"a type during a pass", true, true, [] { receive(packet("/fx/2/type", {i32(typeValueOf("GEQ2"))})); }, ""},
        {"the program's own type", true, false, [&] { type->setInt(typeValueOf("SUB")); }, ""},
        {"a type while offline", false, false, [] { receive(packet("/fx/2/type", {i32(typeValueOf("CHAM"))})); }, ""},
        {"the last unit's type", true, false, [] { receive(packet("/fx/4/type", {i32(typeValueOf("ROOM"))})); },
         "/fx/4/par"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        link.clear_request();
        link.online = c.online;
        hooks.running = c.passRunning;
        c.act();
        EXPECT_EQ(link.getRequestAddress().toStdString(), c.asked);
        if (*c.asked != 0)
        {
            EXPECT_EQ(mixer.receive(5000), packet(c.asked)) << "one address-only request";
        }
    }
    link.online = true;
    for (int slot : {-1, 4})
    {
        link.clear_request();
        link.request_fx_values(slot);
        EXPECT_FALSE(link.node_request_flag) << slot;
    }
    EXPECT_TRUE(mixer.receive(100).empty()) << "nothing else was sent";
    link.online = false;
    link.setHooks(nullptr);
}

// The program's way: the queue thread applies the mixer's types while another thread reads the outstanding request;
// each change asks once, from the queue thread, and none while a pass runs.
TEST(FxValuesRequestThreaded, TypesAppliedOnTheQueueThreadAskFromThere)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    linktest::resetConnectionState();
    linktest::LoopbackPeer mixer(mixerIp, osc::OscCom::mixerPort);
    ASSERT_TRUE(mixer.isBound());
    ConnectionLogic page;
    linktest::RecordingLink link(&page);
    PassHooks hooks;
    link.setHooks(&hooks);
    link.findDevice(mixerIp);
    root->fx[2]->type->setInt(typeValueOf("HALL"));
    link.online = true;
    CmessageQueue queue(nullptr, 64, static_cast<int>(sizeof(sMSG)));
    osc::LinkQueueHooks queueHooks(link);
    queue.setHooks(&queueHooks);
    queue.startThread();

    auto applied = [&](const std::vector<char>& m)
    {
        EXPECT_TRUE(queue.sendOscMessage(m.data(), static_cast<int>(m.size())));
        const uint32_t deadline = juce::Time::getMillisecondCounter() + 5000;
        while (!queue.isDrained() && juce::Time::getMillisecondCounter() < deadline)
            (void)link.getRequestAddress();
        EXPECT_TRUE(queue.isDrained());
    };
    const char* const types[] = {"DLY", "PIT", "GEQ2", "SUB"};
    for (int round = 0; round < 4; ++round)
    {
        const bool pass = round % 2 == 1;
        hooks.running = pass;
        link.clear_request();
        applied(packet("/fx/3/type", {i32(typeValueOf(types[round]))}));
        EXPECT_EQ(link.getRequestAddress().toStdString(), pass ? "" : "/fx/3/par") << types[round];
        if (!pass)
        {
            EXPECT_EQ(mixer.receive(5000), packet("/fx/3/par"));
        }
    }
    queue.endThread();
    EXPECT_TRUE(mixer.receive(100).empty()) << "nothing else was sent";
    link.online = false;
    link.setHooks(nullptr);
}
