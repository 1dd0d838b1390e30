// The receive dispatcher as one table: online or offline, from the mixer or another host, by address and form ->
// what the link did with the datagram. Then the "node" text filter, the answer matching of the outstanding request, and
// an answer older than a value the editor sent, which leaves that value alone, and the console's answer to a value the
// editor has since replaced, which is not applied.
#include "link/OscCom.h"
#include "link_test_support.h"
#include "model/pfactory_strip.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <osc/OscOutboundPacketStream.h>

namespace
{
using linktest::blob;
using linktest::f32;
using linktest::i32;
using linktest::meterBlob;
using linktest::packet;
using linktest::str;
using osc::Tdispatch;

constexpr const char* mixerIp = "127.0.0.2";
constexpr const char* otherIp = "127.0.0.250";
constexpr int mixerPort = osc::OscCom::mixerPort;
constexpr int otherPort = mixerPort + 1; // another program on the mixer's host

class Dispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(corvel::test::insideSandbox());
        linktest::resetConnectionState();
        link = std::make_unique<linktest::RecordingLink>(&page);
        link->setHooks(&hooks);
        link->findDevice(mixerIp);
    }

    Tdispatch dispatch(const std::vector<char>& d, const char* from, int port = mixerPort)
    {
        return link->dispatchDatagram(d.data(), static_cast<int>(d.size()), from, port);
    }

    ConnectionLogic page;
    linktest::RecordingHooks hooks;
    std::unique_ptr<linktest::RecordingLink> link;
};

std::vector<char> raw(std::string s)
{
    return std::vector<char>(s.begin(), s.end());
}

std::vector<int16_t> ramp(int n)
{
    std::vector<int16_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(static_cast<int16_t>(-256 * i));
    return v;
}
} // namespace

TEST_F(Dispatch, ActionByStateSenderAndAddress)
{
    struct Case
    {
        const char* what;
        bool online;
        bool syncing;
        const char* sender;
        std::vector<char> datagram;
        Tdispatch action;
        int queued;           // 'O' messages queued by this datagram
        int port = mixerPort; // the port it came from
    };
    std::vector<char> bundle = raw(std::string("#bundle\0", 8) + std::string(8, '\0'));
    std::vector<char> badTag = packet("/ch/01/mix/fader", {f32(0.5f)});
    badTag[21] = 'Q'; // ",f" becomes ",Q"
    std::vector<char> oversize = packet("/ch/01/config/name", {str(std::string(1600, 'x'))});
    // The address "/-localprefs" cut by a line end, which the tree reads as "/-localprefs".
    std::vector<char> lineEnd = packet("/-localprefs\n/-odel", {i32(2)});
    // A blob whose size field runs far past the datagram.
    std::vector<char> hugeBlob = packet("/xinfo", {str(mixerIp), blob("abcd"), str("KD40"), str("1.10")});
    hugeBlob[28] = '\x7f'; // the first byte of the blob's big-endian size
    const std::vector<Case> cases = {
        {"a parameter from the mixer", true, false, mixerIp, packet("/ch/01/mix/fader", {f32(0.5f)}), Tdispatch::queued,
         1},
        {"a parameter from another host", true, false, otherIp, packet("/ch/01/mix/fader", {f32(0.5f)}),
         Tdispatch::dropped, 0},
        {"a parameter from another port of the mixer's host", true, false, mixerIp,
         packet("/ch/01/mix/fader", {f32(0.5f)}), Tdispatch::dropped, 0, otherPort},
        {"a meter blob from another port", true, false, mixerIp, packet("meters/1", {blob(meterBlob(40, ramp(40)))}),
         Tdispatch::dropped, 0, otherPort},
        {"a node text from another port", true, false, mixerIp, packet("node", {str("/ch/01/mix ON")}),
         Tdispatch::dropped, 0, otherPort},
        {"discovery offline from another port", false, false, mixerIp,
         packet("/xinfo", {str(mixerIp), str("M"), str("KD40"), str("1.10")}), Tdispatch::discovery, 0, otherPort},
        {"an empty component", true, false, mixerIp, packet("/ch/13/mix//fader", {f32(0.1f)}), Tdispatch::dropped, 0},
        {"an empty component before a number", true, false, mixerIp, packet("/ch/13/eq//1/g", {f32(0.2f)}),
         Tdispatch::dropped, 0},
        {"a trailing slash", true, false, mixerIp, packet("/ch/12/mix/fader/", {f32(0.1f)}), Tdispatch::dropped, 0},
        {"a doubled leading slash", true, false, mixerIp, packet("//ch/12/mix/fader", {f32(0.1f)}), Tdispatch::dropped,
         0},
        {"the root alone", true, false, mixerIp, packet("/", {i32(1)}), Tdispatch::dropped, 0},
        {"a local preference", true, false, mixerIp, packet("/-localprefs/xmodel", {i32(2)}), Tdispatch::dropped, 0},
        {"the local preferences node", true, false, mixerIp, packet("/-localprefs/ipaddress", {str("1.2.3.4")}),
         Tdispatch::dropped, 0},
        {"the mixer preferences", true, false, mixerIp, packet("/-prefs/name", {str("FOH")}), Tdispatch::queued, 1},
        {"an unknown address", true, false, mixerIp, packet("/nothing/here", {i32(1)}), Tdispatch::queued, 1},
        {"a discovery answer online", true, false, mixerIp,
         packet("/xinfo", {str(mixerIp), str("M"), str("KD40"), str("1.10")}), Tdispatch::queued, 1},
        {"a status answer online", true, false, mixerIp, packet("/status", {str("active"), str(mixerIp), str("M")}),
         Tdispatch::queued, 1},
        {"a pan while syncing to the mixer", true, true, mixerIp, packet("/ch/01/mix/pan", {f32(0.5f)}),
         Tdispatch::dropped, 0},
        {"a panx while syncing", true, true, mixerIp, packet("/ch/01/mix/panx", {f32(0.5f)}), Tdispatch::queued, 1},
        {"a mix node while syncing", true, true, mixerIp, packet("/ch/01/mix", {i32(1)}), Tdispatch::queued, 1},
        {"a bundle", true, false, mixerIp, bundle, Tdispatch::dropped, 0},
        {"an address with a line end", true, false, mixerIp, lineEnd, Tdispatch::dropped, 0},
        {"an address with a blank", true, false, mixerIp, packet("/-localprefs xmodel", {i32(2)}), Tdispatch::dropped,
         0},
        {"a blob size past the end", true, false, mixerIp, hugeBlob, Tdispatch::dropped, 0},
        {"a blob size past the end offline", false, false, mixerIp, hugeBlob, Tdispatch::dropped, 0},
        {"an unknown type tag", true, false, mixerIp, badTag, Tdispatch::dropped, 0},
        {"an address without its NUL", true, false, mixerIp, raw("/ch/01/mix/fader"), Tdispatch::dropped, 0},
        {"six bytes", true, false, mixerIp, raw("/xinfo"), Tdispatch::dropped, 0},
        {"over 1500 bytes", true, false, mixerIp, oversize, Tdispatch::dropped, 0},
        {"another address form", true, false, mixerIp, packet("xyz", {i32(1)}), Tdispatch::dropped, 0},
        {"a parameter offline", false, false, mixerIp, packet("/ch/01/mix/fader", {f32(0.5f)}), Tdispatch::dropped, 0},
        {"a meter blob offline", false, false, mixerIp, packet("meters/1", {blob(meterBlob(40, ramp(40)))}),
         Tdispatch::dropped, 0},
        {"discovery from its own address", false, false, mixerIp,
         packet("/xinfo", {str(mixerIp), str("M"), str("KD40"), str("1.10")}), Tdispatch::discovery, 0},
        {"discovery from another host", false, false, "127.0.0.5",
         packet("/xinfo", {str(otherIp), str("M"), str("KD40"), str("1.10")}), Tdispatch::dropped, 0},
        {"discovery reporting a broadcast address", false, false, "255.255.255.255",
         packet("/xinfo", {str("255.255.255.255"), str("M"), str("KD40"), str("1.10")}), Tdispatch::dropped, 0},
        {"discovery reporting no address", false, false, mixerIp,
         packet("/xinfo", {str(""), str("M"), str("KD40"), str("1.10")}), Tdispatch::dropped, 0},
        {"discovery with three arguments", false, false, mixerIp,
         packet("/xinfo", {str(mixerIp), str("M"), str("KD40")}), Tdispatch::dropped, 0},
        {"discovery with five arguments", false, false, mixerIp,
         packet("/xinfo", {str(mixerIp), str("M"), str("KD40"), str("1.10"), str("x")}), Tdispatch::dropped, 0},
        {"discovery with an int", false, false, mixerIp,
         packet("/xinfo", {str(mixerIp), i32(7), str("KD40"), str("1.10")}), Tdispatch::dropped, 0},
        {"a longer discovery address", false, false, mixerIp,
         packet("/xinfoo", {str(mixerIp), str("M"), str("KD40"), str("1.10")}), Tdispatch::dropped, 0},
        {"status without a connect request", false, false, mixerIp,
         packet("/status", {str("active"), str(mixerIp), str("M")}), Tdispatch::dropped, 0},
    };
    for (const Case& c : cases)
    {
        link->online = c.online;
        link->syncing_to_mixer = c.syncing;
        const size_t before = link->queuedMessages.size();
        EXPECT_EQ(dispatch(c.datagram, c.sender, c.port), c.action) << c.what;
        EXPECT_EQ(static_cast<int>(link->queuedMessages.size() - before), c.queued) << c.what;
        if (c.queued == 1)
        {
            EXPECT_EQ(link->queuedMessages.back(), c.datagram) << c.what << ": queued whole, as it arrived";
        }
    }
    link->online = false;
    EXPECT_EQ(page.getRowCount(), 1) << "only the discovery answers from its own address made a row";
    EXPECT_EQ(hooks.discoveryAnswers, 2);

    // A name that is not valid UTF-8 is entered with its broken bytes replaced.
    EXPECT_EQ(dispatch(packet("/xinfo", {str(mixerIp), str("St\xf0\x9f"), str("KD40"), str("1.10")}), mixerIp),
              Tdispatch::discovery);
    EXPECT_EQ(page.getDeviceList().getChildElement(0)->getStringAttribute("NAME"), "St??");
}

// What the console holds is what the editor shows: a message whose address only the tree's lenient reader would
// find, or one from another program on the console's host, sets nothing, while the console's own message lands.
TEST_F(Dispatch, AnInexactAddressOrAnotherPortOfTheMixerChangesNothing)
{
    link->online = true;
    const auto strips = []
    {
        std::vector<char> buffer(1 << 16);
        std::string text;
        for (int strip : {11, 12})
        {
            const int n = root->ch[strip]->getAllParams(buffer.data(), 0, 1, static_cast<int>(buffer.size()));
            text.append(buffer.data(), static_cast<size_t>(n));
        }
        return text;
    };
    // Applies what the link queued, as the queue thread would.
    const auto applyQueued = [&]
    {
        for (const auto& m : link->queuedMessages)
            root->processOscMessage(m.data(), static_cast<int>(m.size()));
        link->queuedMessages.clear();
    };
    // Strip 13 unmuted with its equaliser on, which the lenient reads below would switch off.
    Cparam* fader = root->ch[12]->mix->fader;
    Cparam* on = root->ch[12]->mix->on;
    Cparam* eqOn = root->ch[12]->eq->on;
    const int faderBefore = fader->getInt(), onBefore = on->getInt(), eqOnBefore = eqOn->getInt();
    on->setInt(1);
    eqOn->setInt(1);
    const std::string before = strips();
    struct Case
    {
        const char* address;
        float value;
        int port;
    };
    const Case refused[] = {
        {"/ch/13/mix//fader", 0.1f, mixerPort}, // read leniently: the mix node's first parameter, on
        {"/ch/13/eq//1/g", 0.2f, mixerPort},    // the eq node's first parameter, on
        {"/ch/12/mix/fader/", 0.1f, mixerPort},
        {"/ch/13/mix/fader", 0.1f, otherPort},
    };
    for (const Case& c : refused)
    {
        EXPECT_EQ(dispatch(packet(c.address, {f32(c.value)}), mixerIp, c.port), Tdispatch::dropped) << c.address;
        applyQueued();
        EXPECT_EQ(strips(), before) << c.address << " from port " << c.port;
    }

    EXPECT_EQ(dispatch(packet("/ch/13/mix/fader", {f32(0.1f)}), mixerIp, mixerPort), Tdispatch::queued);
    applyQueued();
    EXPECT_NE(strips(), before);
    const float top = static_cast<float>(fader->law().max);
    EXPECT_NEAR(static_cast<float>(fader->getInt()) / top, 0.1f, 1.0f / top) << "the console's own fader lands";
    fader->setInt(faderBefore);
    on->setInt(onBefore);
    eqOn->setInt(eqOnBefore);
    link->online = false;
}

TEST_F(Dispatch, StatusAnswerOnlyWhileAConnectionIsRequested)
{
    local->setup->network->connect->setInt(1);
    link->online = false;
    const auto answer = packet("/status", {str("active"), str(mixerIp), str("Mixer")});
    EXPECT_EQ(dispatch(answer, mixerIp), Tdispatch::status);
    EXPECT_EQ(dispatch(packet("/status", {str("active"), str(otherIp), str("Mixer")}), mixerIp), Tdispatch::dropped);
    EXPECT_EQ(dispatch(packet("/status", {str("active"), str(mixerIp)}), mixerIp), Tdispatch::dropped);
}

TEST_F(Dispatch, MeterBlobsAreCheckedByCountAndStillFeedTheWatchdog)
{
    link->online = true;
    EXPECT_EQ(dispatch(packet("meters/4", {blob(meterBlob(100, ramp(100)))}), mixerIp), Tdispatch::meter);
    ASSERT_EQ(hooks.meters.size(), 1u);
    EXPECT_EQ(hooks.meters[0].first, 4);
    EXPECT_EQ(hooks.meters[0].second, ramp(100));
    EXPECT_EQ(hooks.meterDatagrams, 1);

    struct Bad
    {
        const char* what;
        std::vector<char> datagram;
    };
    const Bad bad[] = {
        {"count 99 in a 204-byte blob", packet("meters/4", {blob(meterBlob(99, ramp(100)))})},
        {"count 101", packet("meters/4", {blob(meterBlob(101, ramp(100)))})},
        {"a blob of two bytes", packet("meters/4", {blob("ab")})},
        {"an empty blob", packet("meters/4", {blob("")})},
        {"slot 10", packet("meters/10", {blob(meterBlob(4, ramp(4)))})},
        {"slot x", packet("meters/x", {blob(meterBlob(4, ramp(4)))})},
        {"two arguments", packet("meters/1", {blob(meterBlob(4, ramp(4))), i32(1)})},
        {"an int instead of a blob", packet("meters/1", {i32(4)})},
    };
    for (const Bad& b : bad)
        EXPECT_EQ(dispatch(b.datagram, mixerIp), Tdispatch::meter) << b.what;
    EXPECT_EQ(hooks.meters.size(), 1u) << "none of the faulty blobs was stored";
    EXPECT_EQ(hooks.meterDatagrams, 1 + static_cast<int>(std::size(bad)));

    EXPECT_EQ(dispatch(packet("meters/4", {blob(meterBlob(100, ramp(100)))}), otherIp), Tdispatch::dropped);
    EXPECT_EQ(hooks.meterDatagrams, 1 + static_cast<int>(std::size(bad)));
}

TEST_F(Dispatch, NodeAnswersAreQueuedWithoutLocalPreferenceLines)
{
    link->online = true;
    const std::string text = "/ch/01/mix ON -10.0 ON +0\n"
                             "/-localprefs/xmodel 2\n"
                             "/-localprefs\n"
                             "xmodel 3\n"
                             "/ch/02/config\n"
                             "name \"kick\"\n"
                             "/ 1 2 3\n"
                             "/-prefs/name \"FOH\"\n";
    EXPECT_EQ(dispatch(packet("node", {str(text)}), mixerIp), Tdispatch::node);
    ASSERT_EQ(link->queuedTexts.size(), 1u);
    EXPECT_EQ(link->queuedTexts[0], "/ch/01/mix ON -10.0 ON +0\n"
                                    "/-localprefs\n"
                                    "/ch/02/config\n"
                                    "name \"kick\"\n"
                                    "/-prefs/name \"FOH\"\n");
    EXPECT_EQ(dispatch(packet("node", {str("/-localprefs/autoconnect ON")}), mixerIp), Tdispatch::node);
    EXPECT_EQ(link->queuedTexts.size(), 1u) << "nothing is left to queue";
    EXPECT_EQ(dispatch(packet("node", {i32(3)}), mixerIp), Tdispatch::dropped);
    EXPECT_EQ(dispatch(packet("node", {str("a"), str("b")}), mixerIp), Tdispatch::dropped);
    EXPECT_EQ(dispatch(packet("node", {str("/ch/01/mix ON")}), otherIp), Tdispatch::dropped);

    // A 600-byte line is read as 512 bytes and the rest; a rest that names a local preference is dropped.
    const std::string longLine = "/ch/01/config/name " + std::string(512 - 19, 'a') + "/-localprefs/xmodel 2";
    const std::string kept = osc::withoutLocalprefsLines(longLine.data(), static_cast<int>(longLine.size()));
    EXPECT_EQ(kept, longLine.substr(0, 512) + "\n");
}

TEST_F(Dispatch, OnlyTheExactAddressAnswersTheRequest)
{
    linktest::LoopbackPeer mixer(mixerIp, osc::OscCom::mixerPort);
    ASSERT_TRUE(mixer.isBound());
    link->send_node_request("/ch/01/mix/fader");
    EXPECT_FALSE(link->node_request_flag) << "offline: no request";

    link->online = true;
    link->send_node_request("/ch/01/mix/fader");
    EXPECT_TRUE(link->node_request_flag);
    EXPECT_EQ(mixer.receive(5000), packet("/ch/01/mix/fader"));
    link->node_repeatcount = 7;
    EXPECT_TRUE(link->resend_request());
    EXPECT_EQ(mixer.receive(5000), packet("/ch/01/mix/fader")) << "the resend is the owned copy";

    for (const char* wrong : {"/ch/01/mix", "/ch/01/mix/fade", "/ch/01/mix/faderx"})
    {
        EXPECT_EQ(dispatch(packet(wrong, {f32(0.5f)}), mixerIp), Tdispatch::queued);
        EXPECT_TRUE(link->node_request_flag) << wrong;
    }
    EXPECT_EQ(dispatch(packet("/ch/01/mix/fader/", {f32(0.5f)}), mixerIp), Tdispatch::dropped);
    EXPECT_EQ(dispatch(packet("/ch/01/mix/fader", {f32(0.5f)}), mixerIp, otherPort), Tdispatch::dropped);
    EXPECT_TRUE(link->node_request_flag) << "neither a trailing slash nor another port answers";
    EXPECT_EQ(dispatch(packet("node", {str("/ch/01/mix/fader -10")}), mixerIp), Tdispatch::node);
    EXPECT_TRUE(link->node_request_flag) << "a request without arguments is never answered by a node text";
    EXPECT_EQ(hooks.answered, 0);
    EXPECT_EQ(dispatch(packet("/ch/01/mix/fader", {f32(0.5f)}), mixerIp), Tdispatch::queued);
    EXPECT_FALSE(link->node_request_flag);
    EXPECT_EQ(link->node_repeatcount, 0);
    EXPECT_EQ(hooks.answered, 1);
    EXPECT_FALSE(link->resend_request()) << "nothing is outstanding";

    // A request whose first argument names a node is answered by the "node" text that begins with it.
    const auto nodeRequest = packet("/node", {str("ch/01/mix")});
    ASSERT_TRUE(link->send_request(nodeRequest.data(), static_cast<int>(nodeRequest.size())));
    EXPECT_EQ(link->getRequestAddress(), "/node");
    EXPECT_EQ(dispatch(packet("node", {str("/ch/02/mix ON")}), mixerIp), Tdispatch::node);
    EXPECT_TRUE(link->node_request_flag);
    EXPECT_EQ(dispatch(packet("node", {str("/ch/01/mix ON -10.0")}), mixerIp), Tdispatch::node);
    EXPECT_FALSE(link->node_request_flag);
    link->online = false;
}

namespace
{
// The link's endpoint for real: the answer to the outstanding request is matched as the receive thread reads it.
class DispatchThreaded : public Dispatch
{
protected:
    // Pumps the GUI thread until `done` holds, at most 10 s.
    template <class Done> bool pumpUntil(Done done)
    {
        const uint32_t deadline = juce::Time::getMillisecondCounter() + 10000;
        while (!done() && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        return done();
    }
    // Waits, without dispatching anything, until the receive thread has read `count` datagrams in all.
    bool waitForArrivals(uint64_t count)
    {
        const uint32_t deadline = juce::Time::getMillisecondCounter() + 10000;
        while (link->arrivedMark() < count && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep(1);
        return link->arrivedMark() >= count;
    }
};
} // namespace

TEST_F(DispatchThreaded, AnAnswerReleasesItsRequestOnArrivalUnderTheDispatchersRules)
{
    linktest::LoopbackPeer mixer(mixerIp, osc::OscCom::mixerPort);
    linktest::LoopbackPeer other(otherIp, osc::OscCom::mixerPort);
    linktest::LoopbackPeer otherProgram(mixerIp, otherPort);
    ASSERT_TRUE(mixer.isBound() && other.isBound() && otherProgram.isBound());
    link->online = true;

    struct sCase
    {
        const char* request;
        linktest::LoopbackPeer* from;
        bool syncingToMixer;
        const char* why;
    };
    // Each datagram carries the request's own address, yet none of them may release it.
    const sCase refused[] = {
        {"/ch/01/mix/fader", &other, false, "another host"},
        {"/ch/01/mix/fader", &otherProgram, false, "another port of the mixer's host"},
        {"/ch/01/mix/pan", &mixer, true, "a pan while the mixer is being written"},
        {"/-localprefs/xmodel", &mixer, false, "the program's own preferences"},
    };
    uint64_t arrivals = link->arrivedMark();
    for (const sCase& c : refused)
    {
        link->syncing_to_mixer = c.syncingToMixer;
        link->send_node_request(c.request);
        int linkPort = 0;
        ASSERT_FALSE(mixer.receive(5000, &linkPort).empty()) << c.why;
        c.from->sendTo(linkPort, packet(c.request, {f32(0.5f)}));
        mixer.sendTo(linkPort, packet("/fence"));
        arrivals += 2;
        ASSERT_TRUE(waitForArrivals(arrivals)) << c.why;
        EXPECT_TRUE(link->node_request_flag) << c.why << ": not released on arrival";
        ASSERT_TRUE(pumpUntil([&] { return link->dispatchedUpTo(arrivals); })) << c.why;
        EXPECT_TRUE(link->node_request_flag) << c.why << ": nor by the dispatcher";
    }
    link->syncing_to_mixer = false;
    EXPECT_EQ(hooks.answered, 0);

    // The genuine answer releases the request before the GUI thread sees it; the dispatcher still queues it, after
    // what arrived before it, and does not take it as the answer to a newer request for the same address.
    link->send_node_request("/ch/01/mix/fader");
    int linkPort = 0;
    ASSERT_FALSE(mixer.receive(5000, &linkPort).empty());
    const size_t queuedBefore = link->queuedMessages.size();
    mixer.sendTo(linkPort, packet("/ch/02/mix/fader", {f32(0.25f)}));
    mixer.sendTo(linkPort, packet("/ch/01/mix/fader", {f32(0.5f)}));
    arrivals += 2;
    ASSERT_TRUE(waitForArrivals(arrivals));
    EXPECT_FALSE(link->node_request_flag) << "released on arrival";
    link->send_node_request("/ch/01/mix/fader");
    ASSERT_FALSE(mixer.receive(5000).empty());
    ASSERT_TRUE(pumpUntil([&] { return link->dispatchedUpTo(arrivals); }));
    EXPECT_TRUE(link->node_request_flag) << "the newer request waits for an answer of its own";
    EXPECT_EQ(hooks.answered, 1);
    ASSERT_EQ(link->queuedMessages.size(), queuedBefore + 2);
    EXPECT_EQ(link->queuedMessages[queuedBefore], packet("/ch/02/mix/fader", {f32(0.25f)}));
    EXPECT_EQ(link->queuedMessages[queuedBefore + 1], packet("/ch/01/mix/fader", {f32(0.5f)}));
    link->online = false;
}

// The message of a parameter as the editor sends it, with the position it holds.
std::vector<char> messageOf(const Cparam* p)
{
    char buffer[osc::OscCom::packetBufferSize];
    const int size = p->getOscMessage(buffer, sizeof buffer);
    return std::vector<char>(buffer, buffer + size);
}

TEST_F(Dispatch, AnAnswerOlderThanAUsersSendLeavesThatValueAlone)
{
    // The mixer's port, so that every request and value is written.
    linktest::LoopbackPeer mixer(mixerIp, osc::OscCom::mixerPort);
    ASSERT_TRUE(mixer.isBound());
    link->online = true;
    link->applying = true;
    enum class Tsent
    {
        before, // the strip's fader, before the request, and its echo came
        after,  // the strip's fader, after the request went out
        otherStripAfter,
    };
    struct Case
    {
        const char* name;
        bool leaf; // the request and its answer are for the fader itself, not the strip's mix node
        Tsent sent;
        bool kept; // the fader keeps the user's value
    };
    const Case cases[] = {
        {"the fader sent after the node was asked for", false, Tsent::after, true},
        {"the fader sent before the node was asked for", false, Tsent::before, false},
        {"another strip's fader sent after", false, Tsent::otherStripAfter, false},
        {"the leaf itself sent after it was asked for", true, Tsent::after, true},
    };
    int strip = 4;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string mix = "/ch/" + std::string(strip < 9 ? "0" : "") + std::to_string(strip + 1) + "/mix";
        Cchmix* own = root->ch[strip]->mix;
        Cparam* sent = c.sent == Tsent::otherStripAfter ? root->ch[strip + 1]->mix->fader : own->fader;
        strip += 2;
        own->on->setInt(0);
        own->fader->setInt(100);
        const std::string request = c.leaf ? mix + "/fader" : mix;
        const auto answer =
            c.leaf ? packet(request, {f32(0.25f)}) : packet(request, {i32(1), f32(0.25f), i32(1), f32(0.5f)});
        sent->setInt(700);
        if (c.sent == Tsent::before)
        {
            link->sendParam(sent);
            EXPECT_EQ(dispatch(messageOf(sent), mixerIp), Tdispatch::queued);
        }
        link->send_node_request(request.c_str());
        if (c.sent != Tsent::before)
            link->sendParam(sent);
        // The mixer answers the request and its resend alike.
        for (int copy = 0; copy < 2; ++copy)
            EXPECT_EQ(dispatch(answer, mixerIp), Tdispatch::queued);
        EXPECT_FALSE(link->node_request_flag) << "the answer still releases the request";
        if (c.kept)
        {
            EXPECT_EQ(own->fader->getInt(), 700);
        }
        else
        {
            EXPECT_NE(own->fader->getInt(), 700);
        }
        if (!c.leaf)
        {
            EXPECT_EQ(own->on->getInt(), 1) << "the answer's other values land";
        }
    }

    // The console answers each value it is sent: the echo of a value the user has since replaced is not applied,
    // the echo of the last one and any later change of the console are.
    Cparam* fader = root->ch[15]->mix->fader; // a strip no case above has sent
    fader->setInt(250);
    const auto echoOfFirst = messageOf(fader);
    link->sendParam(fader);
    fader->setInt(750);
    const auto echoOfLast = messageOf(fader);
    link->sendParam(fader);
    EXPECT_EQ(dispatch(echoOfFirst, mixerIp), Tdispatch::queued);
    EXPECT_EQ(fader->getInt(), 750) << "an echo of a replaced value";
    EXPECT_EQ(dispatch(echoOfLast, mixerIp), Tdispatch::queued);
    EXPECT_EQ(fader->getInt(), 750);
    EXPECT_EQ(dispatch(packet("/ch/16/mix/fader", {f32(0.5f)}), mixerIp), Tdispatch::queued);
    EXPECT_NE(fader->getInt(), 750) << "a change of the console after the echoes";

    // A change of the console of a leaf nothing is owed for lands whatever was sent.
    link->sendParam(root->ch[4]->mix->fader);
    root->ch[4]->mix->on->setInt(1);
    EXPECT_EQ(dispatch(packet("/ch/05/mix/on", {i32(0)}), mixerIp), Tdispatch::queued);
    EXPECT_EQ(root->ch[4]->mix->on->getInt(), 0);
    link->online = false;
}
