// End-to-end tests of the mixer emulator's OSC side, driven by a scripted client on loopback: discovery and status,
// requests and sets on a coherent store, pushes, meter subscriptions and their lifetime, and the fault knobs.
#include "e2e/emulator_client_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace corvel::test
{
namespace
{
using namespace std::chrono_literals;

// Drives a running emulator from the outside and checks what comes back on the wire, down to blob
// bytes and source addresses. Most steps send from the fixture's client and wait for one answer,
// while steps that expect silence or a repeat send without waiting and count what arrived up to a
// barrier. Faults are switched on through the control channel and observed over UDP. Steps within
// a test build on the emulator's stored state and on messages still queued at the client, so their
// order matters. The table gives the number of values in each meter slot's blob, indexed by slot.
const int slotCounts[10] = {8, 40, 36, 56, 100, 44, 39, 16, 4, 4};

// The overloads without a client act on the fixture's `client`. Declaring them would hide the
// inherited ones of the same name, so the using-declarations bring those back.
class EmulatorLink : public EmulatorClientTest
{
protected:
    using EmulatorClientTest::send;
    using EmulatorClientTest::untilBarrier;

    void send(const std::string& address, const std::vector<OscArg>& args = {}) { send(client, address, args); }
    std::vector<OscMessage> untilBarrier() { return untilBarrier(client); }

    // Compares whole addresses, so "/ch/04/mix" does not count "/ch/04/mix/fader".
    static int countAddress(const std::vector<OscMessage>& list, const std::string& address)
    {
        int n = 0;
        for (const auto& m : list)
            n += m.address == address ? 1 : 0;
        return n;
    }
};

// An argument of another type leaves a marker in its place, so a comparison fails at the right
// position instead of seeing a shorter list.
std::vector<std::string> strings(const OscMessage& m)
{
    std::vector<std::string> out;
    for (const auto& a : m.args)
        out.push_back(a.tag == 's' ? a.s : "<not a string>");
    return out;
}

// Values follow the 4-byte count as signed 16-bit little-endian numbers. Value 1 sits at bytes 6
// and 7, where 00 FC reads as -1024. There is no bounds check here, so the caller makes sure that
// the blob is long enough.
int16_t meterValue(const std::string& blob, size_t i)
{
    const auto* p = reinterpret_cast<const unsigned char*>(blob.data()) + 4 + 2 * i;
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

// The count is little-endian, unlike OSC's own integers: 28 00 00 00 in hexadecimal is 40. The top
// byte is widened to unsigned first, because a value of 128 or more shifted by 24 would not fit a
// signed int.
int32_t meterCountField(const std::string& blob)
{
    const auto* p = reinterpret_cast<const unsigned char*>(blob.data());
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}
} // namespace

TEST_F(EmulatorLink, AnswersDiscoveryStatusRequestsAndSetsFromItsAddress)
{
    startEmulator({"--name", "Stage Left", "--model", "PV20W", "--firmware", "1.12"});
    const std::vector<std::string> xinfo{emulator.address(), "Stage Left", "PV20W", "1.12"};

    // Sends the bare address without NUL, padding or tag string, a form oscBytes cannot produce.
    client.send(emulator.address(), oscPort, std::vector<char>{'/', 'x', 'i', 'n', 'f', 'o'});
    Datagram raw;
    auto rawAnswer = client.receiveAddress("/xinfo", 2s, &raw);
    ASSERT_TRUE(rawAnswer) << "no answer to the raw 6-byte /xinfo";
    EXPECT_EQ(rawAnswer->tags, "ssss");
    EXPECT_EQ(strings(*rawAnswer), xinfo);
    // Answers must come from the address the emulator was started on, not from another loopback
    // address.
    EXPECT_EQ(raw.fromIp, emulator.address());

    auto oscAnswer = ask("/xinfo");
    ASSERT_TRUE(oscAnswer);
    EXPECT_EQ(strings(*oscAnswer), xinfo);

    auto status = ask("/status");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->tags, "sss");
    EXPECT_EQ(strings(*status), (std::vector<std::string>{"active", emulator.address(), "Stage Left"}));

    // A node request is answered with the node's leading parameters in child order: on, fader, lr, pan.
    auto mix = ask("/ch/01/mix");
    ASSERT_TRUE(mix);
    ASSERT_EQ(mix->tags, "ifif");
    EXPECT_EQ(mix->args[0].i, 1);
    EXPECT_FLOAT_EQ(mix->args[1].f, 0.0f);
    EXPECT_FLOAT_EQ(mix->args[3].f, 0.5f);

    // A node set is stored, answered with the same address, and shows in its leaves; a leaf set shows in its node.
    auto set = ask("/ch/01/mix", {OscArg::ofInt(0), OscArg::ofFloat(0.75f), OscArg::ofInt(0), OscArg::ofFloat(0.25f)});
    ASSERT_TRUE(set);
    EXPECT_EQ(set->tags, "ifif");
    EXPECT_FLOAT_EQ(set->args[1].f, 0.75f);
    auto fader = ask("/ch/01/mix/fader");
    ASSERT_TRUE(fader);
    ASSERT_EQ(fader->tags, "f");
    EXPECT_FLOAT_EQ(fader->args[0].f, 0.75f);
    ASSERT_TRUE(ask("/ch/01/mix/on", {OscArg::ofInt(1)}));
    // The node now combines both sets: `on` comes from the leaf, and the fader still holds 0.75
    // from the node set.
    mix = ask("/ch/01/mix");
    ASSERT_TRUE(mix);
    EXPECT_EQ(mix->args[0].i, 1);
    EXPECT_FLOAT_EQ(mix->args[1].f, 0.75f);

    // An unknown address gets an address-only answer.
    auto unknown = ask("/ch/17/mix");
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(unknown->args.empty());

    // Renaming the mixer renames it in discovery and status too.
    ASSERT_TRUE(ask("/-prefs/name", {OscArg::ofString("FOH")}));
    oscAnswer = ask("/xinfo");
    ASSERT_TRUE(oscAnswer);
    EXPECT_EQ(oscAnswer->args[1].s, "FOH");

    // The clock is stored only in its 14-digit form.
    ASSERT_TRUE(ask("/-action/setclock", {OscArg::ofString("20260305090702")}));
    // The malformed text still gets an answer, but it carries the value stored by the set before
    // it.
    auto clock = ask("/-action/setclock", {OscArg::ofString("2026-03-05 9:07")});
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->args[0].s, "20260305090702");

    // The status contents the synchronisation pass reads are there, and "node" text requests are answered.
    auto usb = ask("/-stat/usb");
    ASSERT_TRUE(usb);
    ASSERT_EQ(usb->tags, "si");
    EXPECT_GT(usb->args[1].i, 0);
    EXPECT_TRUE(ask("/-stat/usb/001"));
    auto snap = ask("/-snap/01");
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->tags, "ss");
    // The answer's address is "node" without the slash, so it is awaited under that name.
    send("/node", {OscArg::ofString("ch/01/mix")});
    auto node = client.receiveAddress("node", 2s);
    ASSERT_TRUE(node);
    // The text form lists the same four parameters in the same order. With the values set above,
    // on 1 reads #1, fader 0.75 reads -0.010, lr 0 reads #0 and pan 0.25 reads -50.
    EXPECT_EQ(node->args[0].s, "/ch/01/mix #1 -0.010 #0 -50\n");

    // initall puts the whole store back.
    ASSERT_TRUE(ask("/-action/initall", {OscArg::ofInt(1)}));
    // The fader was at 0.75 until here, so a 0 shows that the reset reached it.
    fader = ask("/ch/01/mix/fader");
    ASSERT_TRUE(fader);
    EXPECT_FLOAT_EQ(fader->args[0].f, 0.0f);

    EXPECT_EQ(emulator.stop(), 0);
}

TEST_F(EmulatorLink, ForwardsSetsToTheOtherRegisteredClients)
{
    startEmulator();
    UdpClient other;
    other.send(emulator.address(), oscPort, oscBytes("/xremotenfb"));
    ASSERT_TRUE(ask("/status")) << "the emulator is not answering";
    // Sent from the same socket after the registration, so its answer shows that the registration
    // was handled before the set below goes out.
    other.send(emulator.address(), oscPort, oscBytes("/status"));
    ASSERT_TRUE(other.receiveAddress("/status", 2s));

    // ask() takes the one answer due to the setter, which is why the count at the end must be 0
    // and not 1.
    ASSERT_TRUE(ask("/bus/3/mix/fader", {OscArg::ofFloat(0.5f)}));
    Datagram raw;
    auto pushed = other.receiveAddress("/bus/3/mix/fader", 2s, &raw);
    ASSERT_TRUE(pushed);
    EXPECT_FLOAT_EQ(pushed->args[0].f, 0.5f);
    EXPECT_EQ(raw.fromIp, emulator.address());

    // The setter gets its answer once, not a push on top of it.
    EXPECT_EQ(countAddress(untilBarrier(), "/bus/3/mix/fader"), 0);
}

TEST_F(EmulatorLink, MeterBlobsCarryEachSlotsCount)
{
    startEmulator();
    // The first argument is the alias, which comes back as the address of the blobs, without a
    // leading slash. The second names the meter slot to stream.
    for (int slot = 0; slot < 10; ++slot)
        send("/batchsubscribe",
             {OscArg::ofString("meters/" + std::to_string(slot)), OscArg::ofString("/meters/" + std::to_string(slot)),
              OscArg::ofInt(0), OscArg::ofInt(0), OscArg::ofInt(1)});

    // Ten streams arrive interleaved and keep repeating. emplace ignores an address it already
    // holds, so only the first blob of each slot stays, the one the ramp check below needs. The
    // limit of 200 datagrams ends the loop if a slot never shows up.
    std::map<std::string, std::string> firstBlob;
    for (int k = 0; k < 200 && firstBlob.size() < 10; ++k)
    {
        auto d = client.receive(2s);
        ASSERT_TRUE(d) << "meter blobs stopped after " << firstBlob.size() << " slots";
        auto m = parseOsc(d->bytes);
        ASSERT_TRUE(m);
        ASSERT_EQ(m->tags, "b") << m->address;
        firstBlob.emplace(m->address, m->args[0].s);
    }
    for (int slot = 0; slot < 10; ++slot)
    {
        const auto it = firstBlob.find("meters/" + std::to_string(slot));
        ASSERT_NE(it, firstBlob.end()) << "no blob for slot " << slot;
        const std::string& blob = it->second;
        const int n = slotCounts[slot];
        // Slot 4 with its 100 values must be 204 bytes long. This is an ASSERT because the reads
        // below rely on the size.
        ASSERT_EQ(blob.size(), 4u + 2u * static_cast<size_t>(n)) << "slot " << slot;
        EXPECT_EQ(meterCountField(blob), n) << "slot " << slot;
        // The values form the documented ramp: -256 * ((4 i + tick) mod 96), with the tick of the first blob 0.
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(meterValue(blob, static_cast<size_t>(i)), -256 * ((4 * i) % 96)) << "slot " << slot;
    }
}

TEST_F(EmulatorLink, RenewKeepsASubscriptionAliveUntilItsLifetimeRunsOut)
{
    startEmulator({"--lifetime", "0.6"});
    // The alias is passed separately from the slot because /renew and /unsubscribe name a
    // subscription by its alias.
    const auto subscribe = [&](const std::string& alias, int slot)
    {
        send("/batchsubscribe", {OscArg::ofString(alias), OscArg::ofString("/meters/" + std::to_string(slot)),
                                 OscArg::ofInt(0), OscArg::ofInt(0), OscArg::ofInt(1)});
    };
    subscribe("meters/1", 1);

    // 40 blobs take about three lifetimes; renewing every fourth blob keeps them coming.
    for (int k = 0; k < 40; ++k)
    {
        ASSERT_TRUE(client.receiveAddress("meters/1", 2s)) << "the stream stopped after " << k << " blobs";
        // True at k = 3, 7, 11 and so on. By the estimate above, four blobs last about a third of
        // a lifetime, so a renewal arrives well before the expiry.
        if (k % 4 == 3)
            send("/renew", {OscArg::ofString("meters/1")});
    }
    // Without renewal the stream ends by itself.
    int after = 0;
    // The wait of 1.5 s is longer than the 0.6 s lifetime, so a silence of that length means that
    // the stream has ended. The cap of 100 blobs keeps a stream that never expires from looping
    // forever.
    while (client.receiveAddress("meters/1", 1500ms))
        ASSERT_LT(++after, 100) << "the subscription never expired";
    // An empty string means that the command succeeded and listed nobody; a refused command would
    // give nullopt and fail the comparison.
    EXPECT_EQ(emulator.command("clients"), std::string());

    // /unsubscribe with an alias ends that subscription; the bare form ends all of this client's.
    subscribe("meters/6", 6);
    subscribe("meters/8", 8);
    ASSERT_TRUE(client.receiveAddress("meters/6", 2s));
    send("/unsubscribe", {OscArg::ofString("meters/6")});
    // Discards the meters/6 blobs that were sent before the unsubscribe took effect. Without this
    // they would be counted below as if the stream were still running.
    untilBarrier();
    // Shows that the other stream goes on, so the missing meters/6 blobs are not just the result
    // of a general silence.
    ASSERT_TRUE(client.receiveAddress("meters/8", 2s));
    EXPECT_EQ(countAddress(untilBarrier(), "meters/6"), 0);
    send("/unsubscribe");
    untilBarrier();
    EXPECT_EQ(emulator.command("clients"), std::string());
}

TEST_F(EmulatorLink, AnswerKnobsDropRepeatRenameAndSilence)
{
    // The pattern covers channels 1 and 2, and the 1 is how many answers to drop.
    startEmulator({"--command", "drop /ch/0[12]/mix 1"});

    // Dropped once, then answered again.
    send("/ch/02/mix");
    EXPECT_EQ(countAddress(untilBarrier(), "/ch/02/mix"), 0);
    EXPECT_TRUE(ask("/ch/02/mix"));

    ASSERT_TRUE(emulator.command("twice on"));
    // Sent without ask(), which would take the first answer and leave the count one short.
    send("/ch/03/mix");
    EXPECT_EQ(countAddress(untilBarrier(), "/ch/03/mix"), 2);
    // Takes the second /status from the queue. Left there, it would end the next untilBarrier()
    // too early.
    ASSERT_TRUE(client.receiveAddress("/status", 2s)) << "the barrier was answered twice as well";
    ASSERT_TRUE(emulator.command("twice off"));

    ASSERT_TRUE(emulator.command("answer-as /ch/04/mix /ch/04/mix/fader"));
    send("/ch/04/mix");
    // Both counts need the same list, since reading up to the barrier removes the messages from
    // the socket.
    auto before = untilBarrier();
    EXPECT_EQ(countAddress(before, "/ch/04/mix"), 0);
    EXPECT_EQ(countAddress(before, "/ch/04/mix/fader"), 1);

    ASSERT_TRUE(emulator.command("requests off"));
    send("/ch/05/mix");
    EXPECT_EQ(countAddress(untilBarrier(), "/ch/05/mix"), 0);
    // Has to be restored before the next step; otherwise /ch/99/mix would stay unanswered because
    // of this knob and not because it is unknown.
    ASSERT_TRUE(emulator.command("requests on"));

    ASSERT_TRUE(emulator.command("unknown silent"));
    // By default an unknown address gets an address-only answer, so the silence here comes from
    // the knob.
    send("/ch/99/mix");
    EXPECT_EQ(countAddress(untilBarrier(), "/ch/99/mix"), 0);

    ASSERT_TRUE(emulator.command("delay /ch/06/mix 200"));
    EXPECT_TRUE(ask("/ch/06/mix")) << "a delayed answer still arrives";

    EXPECT_FALSE(emulator.command("drop /ch/01/mix")) << "a knob without its count is refused";
}

TEST_F(EmulatorLink, MeterFaultsSpoilTheNextBlobs)
{
    startEmulator();
    send("/batchsubscribe", {OscArg::ofString("meters/7"), OscArg::ofString("/meters/7"), OscArg::ofInt(0),
                             OscArg::ofInt(0), OscArg::ofInt(1)});
    ASSERT_TRUE(client.receiveAddress("meters/7", 2s));

    struct Case
    {
        const char* knob;
        const char* address;
        int32_t count;
        size_t size;
    };
    // A sound meters/7 blob has 16 values in 4 + 2 * 16 = 36 bytes. "count" claims 17 values in
    // the same 36 bytes, "short" claims 16 but lacks the last one, at 34 bytes, and the other two
    // keep the content and change only the address.
    const Case cases[] = {{"count", "meters/7", 17, 36},
                          {"short", "meters/7", 16, 34},
                          {"slot10", "meters/10", 16, 36},
                          {"x", "meters/x", 16, 36}};
    const auto normal = [](const OscMessage& m)
    { return m.address == "meters/7" && m.args[0].s.size() == 36 && meterCountField(m.args[0].s) == 16; };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(emulator.command(std::string("meter-fault ") + c.knob + " 1"));
        // Blobs sent before the knob may still be on their way; the first other one must be the spoilt one.
        std::optional<OscMessage> spoilt;
        // Skips up to 20 normal blobs that were already queued and stops at the first one that
        // differs in address, size or count.
        for (int k = 0; k < 20 && !spoilt; ++k)
        {
            auto d = client.receive(2s);
            ASSERT_TRUE(d) << c.knob;
            auto m = parseOsc(d->bytes);
            ASSERT_TRUE(m && m->tags == "b") << c.knob;
            if (!normal(*m))
                spoilt = m;
        }
        ASSERT_TRUE(spoilt) << c.knob;
        EXPECT_EQ(spoilt->address, c.address) << c.knob;
        EXPECT_EQ(meterCountField(spoilt->args[0].s), c.count) << c.knob;
        EXPECT_EQ(spoilt->args[0].s.size(), c.size) << c.knob;
        // The knob was given a count of 1, so the following blob must be sound again. This also
        // leaves a clean start for the next case.
        auto next = client.receiveAddress("meters/7", 2s);
        ASSERT_TRUE(next) << c.knob;
        EXPECT_TRUE(normal(*next)) << "the fault outlived its count: " << c.knob;
    }
}

TEST_F(EmulatorLink, InjectsMalformedSpoofedAndUnsolicitedDatagrams)
{
    startEmulator({"--spoof-address", "127.0.0.250"});
    send("/xremotenfb");
    // Waiting for this answer makes sure that the registration sent before it has been handled, so
    // the datagrams injected below have a receiver.
    ASSERT_TRUE(ask("/status"));

    const std::vector<char> bundleMark{'#', 'b', 'u', 'n', 'd', 'l', 'e', '\0'};
    struct Case
    {
        // The predicates work on the raw bytes, because parseOsc gives the same nullopt for
        // different kinds of damage.
        const char* kind;
        std::function<bool(const std::vector<char>&)> faulty;
    };
    // OSC packets have a length divisible by 4, which "odd" breaks. "badtag" and "nonul" keep a
    // valid length and must be refused by oscpack for their content. The size test in "bundle"
    // comes first so that the comparison has its 8 bytes to read.
    const Case cases[] = {
        {"odd", [](const std::vector<char>& b) { return b.size() % 4 != 0; }},
        {"big", [](const std::vector<char>& b) { return b.size() > 1500; }},
        {"badtag", [](const std::vector<char>& b) { return b.size() % 4 == 0 && !parseOsc(b); }},
        {"nonul", [](const std::vector<char>& b) { return b.size() % 4 == 0 && !parseOsc(b); }},
        {"bundle", [&](const std::vector<char>& b)
         { return b.size() > 8 && std::equal(bundleMark.begin(), bundleMark.end(), b.begin()); }},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(emulator.command(std::string("malformed ") + c.kind)) << c.kind;
        // Takes the very next datagram without filtering. That works because this test subscribes
        // to no meters, so nothing else is in the stream.
        auto d = client.receive(2s);
        ASSERT_TRUE(d) << c.kind;
        EXPECT_TRUE(c.faulty(d->bytes)) << c.kind;
        EXPECT_EQ(d->fromIp, emulator.address()) << c.kind;
    }

    ASSERT_TRUE(emulator.command("spoof /ch/01/mix/fader ,f 1"));
    Datagram raw;
    ASSERT_TRUE(client.receiveAddress("/ch/01/mix/fader", 2s, &raw));
    // The message itself is well formed; only its source differs from the emulator's own address.
    EXPECT_EQ(raw.fromIp, "127.0.0.250");

    // The quotes keep the two words together as one string argument.
    ASSERT_TRUE(emulator.command("push /ch/02/config/name ,s \"Lead Vox\""));
    auto pushed = client.receiveAddress("/ch/02/config/name", 2s);
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->args[0].s, "Lead Vox");
    auto stored = ask("/ch/02/config");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->args[0].s, "Lead Vox") << "a pushed parameter is stored as well";

    ASSERT_TRUE(emulator.command("push-node /ch/02/mix ON -10.0 ON 0"));
    auto node = client.receiveAddress("node", 2s);
    ASSERT_TRUE(node);
    // The text arrives as it was given to the command, with a newline added, and not in the "#1"
    // notation of an answered /node request.
    EXPECT_EQ(node->args[0].s, "/ch/02/mix ON -10.0 ON 0\n");

    EXPECT_FALSE(emulator.command("spoof-address 10.0.0.1")) << "the spoofing address must be loopback";
}

// Uses no fixture, since the fixture's tests need an emulator that starts. A refusing child ends
// and closes its output, so start() returns at end of file without using up its ten seconds.
// stop() then has to report something other than a normal exit with status 0.
TEST(EmulatorStart, RefusesAddressesOutsideLoopback)
{
    ASSERT_TRUE(insideSandbox());
    EmulatorProcess emulator;
    EXPECT_FALSE(emulator.start("192.168.1.1"));
    EXPECT_NE(emulator.stop(), 0);
}
} // namespace corvel::test
