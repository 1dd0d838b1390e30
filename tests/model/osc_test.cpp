// The OSC form of parameters: byte-exact messages for each value law and for a node, the application of received
// messages (float mapping and clamping, argument order, surplus and unsupported arguments, the 'I' records), the
// round trip of every position, and malformed or hostile datagrams, which change nothing.
#include "model/pfactory.h"
#include "model/pfactory_strip.h"
#include "record_sink.h"
#include "scratch_mixer.h"

#include <osc/OscOutboundPacketStream.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace
{
using corvel::test::makeRecord;
using corvel::test::RecordingSink;
using corvel::test::sameRecord;

const char* const onoff[] = {"OFF", "ON"};

template <size_t N> std::string raw(const char (&bytes)[N])
{
    return std::string(bytes, N - 1);
}

// One parameter of each law: /a holds an integer, an enumeration and a string, then the node /a/b with the float
// laws.
struct LawTree
{
    LawTree()
    {
        a = root->addNode(new Cnode("a", ntConfig, 3));
        i = a->addInt("i", 3, 0, 100);
        e = a->addEnum("e", 3, onoff);
        s = a->addString("s", 3, 16);
        b = a->addNode(new Cnode("b", ntGate, 3));
        lin = b->addLin("lin", 3, -18.0f, 18.0f, 145, "%+.1f", unitDb);
        log = b->addLog("log", 3, 20.0f, 20000.0f, 201, "%k1f", unitHz);
        fader = b->addFader("fader", 3, 1024);
        level = b->addLevel("level", 3, 161);
        root->createPath();
    }

    // Every value of the tree as text, to show that nothing changed.
    std::string dump() const
    {
        char buffer[2048];
        const int n = root->getAllParams(buffer, 0, 0, sizeof(buffer));
        std::string out(buffer, static_cast<size_t>(n));
        for (const Cparam* p : {i, e, s, lin, log, fader, level})
            out += p->isValid() ? "v" : "-";
        return out;
    }

    std::unique_ptr<Cnode> root = std::make_unique<Cnode>("/", ntRoot, 0);
    Cnode* a;
    Cnode* b;
    Cparam *i, *e, *s, *lin, *log, *fader, *level;
};

// An OSC message built with oscpack from an address and arguments.
template <class... Args> std::string message(const char* address, Args... args)
{
    char buffer[1024];
    osc::OutboundPacketStream stream(buffer, sizeof(buffer));
    stream << osc::BeginMessage(address);
    ((void)(stream << args), ...);
    stream << osc::EndMessage;
    return std::string(stream.Data(), stream.Size());
}

bool receive(Cnode* root, const std::string& m)
{
    return root->processOscMessage(m.data(), static_cast<int>(m.size()));
}

std::string oscOf(const Cnode* n)
{
    char buffer[1500];
    if (n->isParam())
        return std::string(buffer, static_cast<size_t>(n->getOscMessage(buffer, sizeof(buffer))));
    osc::OutboundPacketStream stream(buffer, sizeof(buffer));
    const int size = n->getOscMessage(&stream);
    return std::string(buffer, static_cast<size_t>(size));
}

TEST(OscForm, MessagesAreByteExactForEveryLaw)
{
    LawTree t;
    t.i->setInt(7);
    t.e->setInt(1);
    t.s->setString("Kick");
    t.lin->setInt(36);
    t.log->setInt(100);
    t.fader->setInt(512);
    t.level->setInt(40);

    EXPECT_EQ(oscOf(t.i), raw("/a/i\0\0\0\0,i\0\0\0\0\0\x07"));
    EXPECT_EQ(oscOf(t.e), raw("/a/e\0\0\0\0,i\0\0\0\0\0\x01"));
    EXPECT_EQ(oscOf(t.s), raw("/a/s\0\0\0\0,s\0\0Kick\0\0\0\0"));
    EXPECT_EQ(oscOf(t.lin), raw("/a/b/lin\0\0\0\0,f\0\0\x3e\x80\x00\x00")); // 36 / 144
    EXPECT_EQ(oscOf(t.log), raw("/a/b/log\0\0\0\0,f\0\0\x3f\x00\x00\x00")); // 100 / 200
    EXPECT_EQ(oscOf(t.fader), raw("/a/b/fader\0\0,f\0\0\x3f\x00\x20\x08")); // 512 / 1023
    EXPECT_EQ(oscOf(t.level), raw("/a/b/level\0\0,f\0\0\x3e\x80\x00\x00")); // 40 / 160

    // A node sends its leading parameters, stopping at its first child node; a node without them sends no argument.
    EXPECT_EQ(oscOf(t.a), raw("/a\0\0,iis\0\0\0\0\0\0\0\x07\0\0\0\x01Kick\0\0\0\0"));
    EXPECT_EQ(oscOf(t.root.get()), raw("/\0\0\0,\0\0\0"));

    // No message for a node in the buffer form, or when the buffer is too small.
    char small[12];
    EXPECT_EQ(t.a->getOscMessage(small, sizeof(small)), 0);
    EXPECT_EQ(t.fader->getOscMessage(small, sizeof(small)), 0);
    osc::OutboundPacketStream tiny(small, sizeof(small));
    EXPECT_EQ(t.a->getOscMessage(&tiny), 0);
}

TEST(OscForm, ReceivedFloatsMapToPositionsAndClamp)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float value;
        int position;
    } cases[] = {
        {0.50049f, 512}, {512.0f / 1023.0f, 512},
        {1.0f, 1023},    {1.7f, 1023},
        {-0.2f, 0},      {0.0f, 0},
        {nan, 0},        {inf, 1023},
        {-inf, 0},       {1e30f, 1023},
    };
    for (const auto& c : cases)
    {
        LawTree t;
        t.fader->setInt(300);
        EXPECT_TRUE(receive(t.root.get(), message("/a/b/fader", c.value))) << c.value;
        EXPECT_EQ(t.fader->getInt(), c.position) << c.value;
    }
}

TEST(OscForm, IntegersClampAndStringsCut)
{
    LawTree t;
    EXPECT_TRUE(receive(t.root.get(), message("/a/e", osc::int32(7))));
    EXPECT_EQ(t.e->getInt(), 1);
    EXPECT_TRUE(receive(t.root.get(), message("/a/i", osc::int32(-5))));
    EXPECT_EQ(t.i->getInt(), 0);
    EXPECT_TRUE(receive(t.root.get(), message("/a/i", osc::int32(1000))));
    EXPECT_EQ(t.i->getInt(), 100);

    // A text longer than the buffer is cut; quotes and control bytes never enter a string parameter.
    EXPECT_TRUE(receive(t.root.get(), message("/a/s", "abcdefghijklmnopqrst")));
    EXPECT_STREQ(t.s->getStringRef(), "abcdefghijklmnop");
    EXPECT_TRUE(receive(t.root.get(), message("/a/s", "a\"b\nc")));
    EXPECT_STREQ(t.s->getStringRef(), "abc");
    // A name with a broken UTF-8 sequence is stored valid (pages read it as UTF-8), and a cut never splits a
    // character.
    EXPECT_TRUE(receive(t.root.get(), message("/a/s", "Vox\xc3 \xe2\x82")));
    EXPECT_STREQ(t.s->getStringRef(), "Vox? ??");
    EXPECT_TRUE(receive(t.root.get(), message("/a/s", "abcdefghijklmno\xc3\xa9")));
    EXPECT_STREQ(t.s->getStringRef(), "abcdefghijklmno");
    EXPECT_TRUE(receive(t.root.get(), message("/a/s", "a\"b\nc")));

    // A text for a number law and a number for the string law are ignored.
    EXPECT_TRUE(receive(t.root.get(), message("/a/i", "42")));
    EXPECT_EQ(t.i->getInt(), 100);
    EXPECT_TRUE(receive(t.root.get(), message("/a/s", osc::int32(9))));
    EXPECT_EQ(t.s->getInt(), 0);
    EXPECT_STREQ(t.s->getStringRef(), "abc");
}

TEST(OscForm, ArgumentsFillANodeInOrderAndSurplusIsDropped)
{
    LawTree t;
    // A node takes its parameters in child order; the result is true when the arguments run out first.
    EXPECT_TRUE(receive(t.root.get(), message("/a", osc::int32(9), osc::int32(1))));
    EXPECT_EQ(t.i->getInt(), 9);
    EXPECT_EQ(t.e->getInt(), 1);
    EXPECT_FALSE(t.s->isValid());

    // More arguments than parameters: the parameters are filled, the rest dropped, the result false.
    EXPECT_FALSE(receive(t.root.get(), message("/a", osc::int32(3), osc::int32(0), "x", osc::int32(5))));
    EXPECT_EQ(t.i->getInt(), 3);
    EXPECT_STREQ(t.s->getStringRef(), "x");
    EXPECT_FALSE(receive(t.root.get(), message("/a/i", osc::int32(4), osc::int32(5))));
    EXPECT_EQ(t.i->getInt(), 4);

    // An unsupported argument stops the message; the ones before it stay applied.
    const char blob[4] = {1, 2, 3, 4};
    EXPECT_FALSE(receive(t.root.get(), message("/a", osc::int32(11), osc::Blob(blob, 4), osc::int32(0))));
    EXPECT_EQ(t.i->getInt(), 11);
    EXPECT_EQ(t.e->getInt(), 0);
    EXPECT_FALSE(receive(t.root.get(), message("/a/i", osc::int64(1))));
    EXPECT_EQ(t.i->getInt(), 11);

    // A node whose first child is a node, and a message without arguments, change nothing.
    EXPECT_FALSE(receive(t.root.get(), message("/", osc::int32(1))));
    EXPECT_FALSE(receive(t.root.get(), message("/a/i")));
}

TEST(OscForm, AppliedValuesPostIRecordsOnlyWhenChanged)
{
    LawTree t;
    RecordingSink sink;
    EXPECT_TRUE(receive(t.root.get(), message("/a/b/fader", 0.5f)));
    auto records = sink.take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(sameRecord(records[0], makeRecord('I', ntGate, 3, t.fader)));

    // The same value again posts nothing; a never-set parameter receiving its present value posts once.
    EXPECT_TRUE(receive(t.root.get(), message("/a/b/fader", 0.5f)));
    EXPECT_TRUE(sink.take().empty());
    EXPECT_TRUE(receive(t.root.get(), message("/a/i", osc::int32(0))));
    EXPECT_EQ(sink.take().size(), 1u);
    EXPECT_TRUE(receive(t.root.get(), message("/a/s", "")));
    records = sink.take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(sameRecord(records[0], makeRecord('I', ntConfig, 3, t.s)));
    EXPECT_TRUE(receive(t.root.get(), message("/a/s", "")));
    EXPECT_TRUE(sink.take().empty());
}

TEST(OscForm, EveryPositionSurvivesTheRoundTrip)
{
    LawTree from, to;
    const struct
    {
        Cparam* LawTree::*param;
    } laws[] = {{&LawTree::i}, {&LawTree::e}, {&LawTree::lin}, {&LawTree::log}, {&LawTree::fader}, {&LawTree::level}};
    for (const auto& law : laws)
    {
        Cparam* src = from.*law.param;
        Cparam* dst = to.*law.param;
        for (int p = src->getMin(); p <= src->getMax(); ++p)
        {
            src->setInt(p);
            ASSERT_TRUE(receive(to.root.get(), oscOf(src))) << src->getPath() << " " << p;
            ASSERT_EQ(dst->getInt(), p) << src->getPath();
        }
    }
    from.s->setString("Lead Vox 2");
    EXPECT_TRUE(receive(to.root.get(), oscOf(from.s)));
    EXPECT_STREQ(to.s->getStringRef(), "Lead Vox 2");
}

TEST(OscForm, MalformedDatagramsChangeNothing)
{
    const std::string cases[] = {
        raw(""),
        raw("    "),
        raw("/a/i\0\0\0\0,i\0\0\0\0\0"),                     // not a multiple of four
        raw("/a/i"),                                         // unterminated address
        raw("/a/i\0\0\0\0i\0\0\0\0\0\0\x07"),                // type tags without the comma
        raw("/a/i\0\0\0\0,i\0\0"),                           // argument missing
        raw("/a/i\0\0\0\0,ii\0\0\0\0\x07"),                  // second argument missing
        raw("/a/s\0\0\0\0,s\0\0Kick"),                       // unterminated string
        raw("/a/i\0\0\0\0,b\0\0\x7f\xff\xff\xff"),           // blob longer than the datagram
        raw("/a/i\0\0\0\0,b\0\0\xff\xff\xff\xff\0\0\0\0"),   // blob of a negative size
        raw("/a/i\0\0\0\0,b\0\0\0\0\0\x04\x01\x02\x03\x04"), // a well-formed blob
        raw("/a/i\0X\0\0,i\0\0\0\0\0\x07"),                  // garbage in the address padding
        raw("/a/i\0\0\0\0,i\0X\0\0\0\x07"),                  // garbage in the type tag padding
        raw("/a/i\0\0\0\0,q\0\0\0\0\0\x07"),                 // unknown type tag
        raw("/a/zz\0\0\0,i\0\0\0\0\0\x07"),                  // no such address
        raw("#bundle\0\0\0\0\0\0\0\0\x01\0\0\0\x10/a/i\0\0\0\0,i\0\0\0\0\0\x07"),
        raw("/a/i\0\0\0\0,i"), // type tags unterminated
        // Addresses that name no node exactly, though the tree's lenient path reader would find one.
        message("/a//i", osc::int32(7)),
        message("/a/i/", osc::int32(7)),
        message("//a/i", osc::int32(7)),
        message("/a/b//fader", 0.5f),
        message("/a/b/fader/", 0.5f),
        message("/a/i x", osc::int32(7)),
        message(" /a/i", osc::int32(7)),
    };
    for (const std::string& m : cases)
    {
        LawTree t;
        RecordingSink sink;
        const std::string before = t.dump();
        EXPECT_FALSE(receive(t.root.get(), m)) << testing::PrintToString(m);
        EXPECT_EQ(t.dump(), before) << testing::PrintToString(m);
        EXPECT_TRUE(sink.take().empty()) << testing::PrintToString(m);
    }
    LawTree t;
    EXPECT_FALSE(t.root->processOscMessage(nullptr, 16));
    EXPECT_FALSE(t.i->updateFromOscMessage(nullptr, 16));
}

TEST(OscFormMixer, ConfigGateMuteAndLinkNodes)
{
    auto m = corvel::test::makeScratchMixer();
    RecordingSink sink;
    Cchconfig* config = m->strip[0]->config;
    const int rtnsrcBefore = config->rtnsrc->getInt();

    // A config message with a string and two ints fills name, color and insrc; the fourth parameter keeps its value.
    EXPECT_TRUE(receive(m->root.get(), message("/ch/01/config", "Kick In", osc::int32(3), osc::int32(5))));
    EXPECT_STREQ(config->name->getStringRef(), "Kick In");
    EXPECT_EQ(config->color->getInt(), 3);
    EXPECT_EQ(config->insrc->getInt(), 5);
    EXPECT_EQ(config->rtnsrc->getInt(), rtnsrcBefore);
    auto records = sink.take();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(sameRecord(records[0], makeRecord('I', ntConfig, 0, config->name)));

    // A side-chain filter reports as its gate; a mute-group switch keeps its custom header, with kind 'I'.
    Cparam* f = m->strip[4]->gate->filter->f;
    EXPECT_TRUE(receive(m->root.get(), message("/ch/05/gate/filter/f", 0.5f)));
    records = sink.take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(sameRecord(records[0], makeRecord('I', ntGate, 4, f)));
    EXPECT_TRUE(receive(m->root.get(), message("/config/mute/3", osc::int32(1))));
    records = sink.take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(sameRecord(records[0], makeRecord('I', ntMutegroup, 2, m->config->mute[2])));

    // The eight link switches as one node message; a ninth argument is surplus.
    EXPECT_FALSE(
        receive(m->root.get(), message("/config/chlink", osc::int32(1), osc::int32(0), osc::int32(1), osc::int32(0),
                                       osc::int32(1), osc::int32(0), osc::int32(1), osc::int32(1), osc::int32(1))));
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(m->config->chlink[k]->getInt(), k == 7 ? 1 : (k + 1) % 2) << k;
}
} // namespace
