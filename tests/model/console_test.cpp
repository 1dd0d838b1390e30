// The console nodes: the golden schema of /config, /routing, /headamp and /-prefs, the custom change records of the
// link and mute-group switches, the routing and preference tables and what they refuse, and the IP operations of the
// preferences' working copy.
#include "model/pfactory_console.h"
#include "record_sink.h"
#include "schema_dump.h"
#include "scratch_mixer.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace
{
using corvel::test::makeRecord;
using corvel::test::makeScratchMixer;
using corvel::test::matchesGolden;
using corvel::test::RecordingSink;
using corvel::test::sameRecord;

// Each test builds its own tree, finds nodes by path and compares them with a table of rows or
// with the direct members of the tree. A change travels from a parameter into the RecordingSink,
// whose take() hands over the records so far and so separates one row from the next. The address
// tests use AddressFixture instead, where a bare Cprefs is bound to six texts and copied in both
// directions. There setLocal_ functions write octets into texts and getLocal_ functions parse
// texts back into octets.
TEST(ConsoleSchema, MatchesTheGoldenDumps)
{
    const auto m = makeScratchMixer();
    const struct
    {
        const char* path;
        // The dump's name is kept apart from the path because they can differ: the node "-prefs"
        // is compared with the dump "prefs".
        const char* golden;
    } cases[] = {{"config", "config"}, {"routing", "routing"}, {"headamp", "headamp"}, {"-prefs", "prefs"}};
    for (const auto& c : cases)
    {
        const Cnode* n = m->node(c.path);
        ASSERT_NE(n, nullptr) << c.path;
        EXPECT_TRUE(matchesGolden(*n, c.golden));
    }
}

// Makes one change per row and expects exactly one record, so both a silent switch and one that
// posts twice fail. The expected record holds the op, the id and the pointer of the changed
// parameter.
TEST(ConsoleSchema, ChangesPostTheRecordsPagesTestFor)
{
    const auto m = makeScratchMixer();
    RecordingSink sink;
    const struct
    {
        const char* path;
        uint8_t op;
        // Link ids step by two per pair: channels 9-10 give 8, the zero-based first channel, and
        // buses 1-2 and 5-6 give 21 and 25.
        uint16_t id;
    } cases[] = {
        {"config/chlink/9-10", ntLink, 8},
        {"config/chlink/1-2", ntLink, 0},
        {"config/chlink/15-16", ntLink, 14},
        {"config/buslink/1-2", ntLink, 21},
        {"config/buslink/5-6", ntLink, 25},
        {"config/mute/3", ntMutegroup, 2},
        {"config/mute/1", ntMutegroup, 0},
        {"config/linkcfg/dyn", ntLinkcfg, 0},
        {"config/solo/dimatt", ntSolo, 0},
        {"config/amixlock/Y", ntAmix, 0},
        {"dca/2/fader", ntDca, 33},
        {"dca/4/config/color", ntConfig, 35},
        {"routing/usb/18/src", ntRouting, 41},
        {"routing/main/02/src", ntRouting, 1},
        {"headamp/17/gain", ntHeadamp, 17},
        {"-prefs/is/gateway/3", ntPrefs, 0},
        {"-prefs/ap/key", ntPrefs, 0},
        {"-prefs/rta/decay", ntGroup, 0},
    };
    for (const auto& c : cases)
    {
        Cparam* p = m->param(c.path);
        ASSERT_NE(p, nullptr) << c.path;
        // A string has no neighbouring position to step to, so it gets a text; every other law
        // moves by one position.
        if (p->lawType() == ntString)
            p->setString("x");
        else
            p->adjust(1);
        // Taking the records empties the sink, so the count of one holds for this row alone.
        const auto records = sink.take();
        ASSERT_EQ(records.size(), 1u) << c.path;
        EXPECT_TRUE(sameRecord(records[0], makeRecord('N', c.op, c.id, p))) << c.path;
    }

    // The fields are the children; the link switches are the strips' link fields.
    for (int k = 0; k < numChannelLinks; ++k)
        EXPECT_EQ(m->config->chlink[k], m->strip[2 * k]->link);
    // A channel pair uses the switch of its first strip, a bus pair that of its second, hence the
    // + 1 here.
    for (int j = 0; j < numBusLinks; ++j)
        EXPECT_EQ(m->config->buslink[j], m->strip[stripFirstBus + 2 * j + 1]->link);
    EXPECT_EQ(m->config->mute[2], m->param("config/mute/3"));
    EXPECT_EQ(m->config->linkFdrmute, m->param("config/linkcfg/fdrmute"));
    EXPECT_EQ(m->config->amixEnableY, m->param("config/amixenable/Y"));
    EXPECT_EQ(m->config->solo->dimpfl, m->param("config/solo/dimpfl"));
    // The group node has an id of its own, apart from the 21 and up that its switches post.
    EXPECT_EQ(m->node("config/buslink")->getId(), 3);
    // The array counts from 0 and the names from 1: dca[1] is "2", and its id is 32 plus the
    // index.
    EXPECT_EQ(m->dca[1]->getId(), 33);
    EXPECT_STREQ(m->dca[1]->getName(), "2");
    // The outputs of all routing groups share one array, and the index is also the record id: 41
    // for usb/18, 1 for main/02.
    EXPECT_EQ(m->outputs[41], m->node("routing/usb/18"));
    // Headamp ids count from 1 while the array counts from 0.
    EXPECT_EQ(m->headamp[0]->getId(), 1);
    // Twelve octets lie in a row, four each for address, mask and gateway, so the mask starts at 4
    // and the gateway ends at 11.
    EXPECT_EQ(m->prefs->lanIp[4], m->param("-prefs/lan/mask/0"));
    EXPECT_EQ(m->prefs->isIp[11], m->param("-prefs/is/gateway/3"));
}

// The constructor must accept both a null strip array and an array with null entries, and still
// create its link switches.
TEST(ConsoleSchema, AConfigBuiltAloneLinksNothing)
{
    Cconfig alone(nullptr);
    EXPECT_NE(alone.chlink[7], nullptr);

    Cchannel* strips[numStrips] = {};
    Cchannel ch03(stripName(2), 2, ntChannel);
    strips[2] = &ch03;
    // Pair 1 covers strips 2 and 3, and its switch goes to the first of them, here the one strip
    // present.
    Cconfig partial(strips);
    EXPECT_EQ(ch03.link, partial.chlink[1]);
    strips[2] = nullptr;
}

// The table sizes are pinned because a stored position is an index into them: one inserted text
// would shift every later position.
TEST(ConsoleSchema, TextTablesAndWhatTheyRefuse)
{
    EXPECT_EQ(std::size(ccssrc), 15u);
    EXPECT_EQ(std::size(ccsmode), 2u);
    EXPECT_EQ(std::size(lnkstr), 8u);
    EXPECT_EQ(std::size(ccs1_6), 6u);
    EXPECT_EQ(std::size(ccssrc1), 11u);
    EXPECT_EQ(std::size(ccssrc2), 56u);
    EXPECT_EQ(std::size(ccsouttap), 11u);
    EXPECT_EQ(std::size(ccspeak), 9u);
    EXPECT_EQ(std::size(ccsdhcp), 3u);
    EXPECT_EQ(std::size(ccssec), 5u);
    EXPECT_STREQ(ccssrc2[37], "R");
    EXPECT_STREQ(ccssrc2[55], "U18");

    const auto m = makeScratchMixer();
    EXPECT_EQ(m->prefs->apChannel->getInt(), 1);
    const struct
    {
        const char* path;
        const char* text;
        // Tables refuse an unknown text, while a number out of range is clamped: "300" in an
        // address octet gives 255. A text with % is binary, so "%1000001" is 64 + 1 = 65. The same
        // "+60" lands on 144 for headamp 16 and 64 for headamp 17, whose laws differ.
        int position; // -1: refused, the position stays at the start
    } cases[] = {
        {"routing/usb/18/src", "R", 37},       {"routing/usb/18/src", "U01", -1},
        {"routing/aux/01/src", "U18", 55},     {"routing/main/01/src", "Ch01", -1},
        {"routing/main/01/src", "U1718", 10},  {"routing/dremon/16/pos", "POST", 10},
        {"-prefs/ap/security", "WPA3", -1},    {"-prefs/ap/security", "WPA2", 3},
        {"-prefs/is/security", "WPA3", 4},     {"-prefs/is/mode", "DHCPS", -1},
        {"-prefs/lan/mode", "DHCPS", 2},       {"-prefs/clockrate", "44K1", 1},
        {"-prefs/midiconfig", "%1000001", 65}, {"-prefs/rta/peakhold", "8s", 8},
        {"config/solo/source", "Bus56", 14},   {"config/solo/chmode", "AFL", 1},
        {"config/solo/dimatt", "-20", 20},     {"headamp/16/gain", "+60", 144},
        {"headamp/17/gain", "+60", 64},        {"-prefs/ap/channel", "12", 11},
        {"-prefs/lan/addr/0", "300", 255},
    };
    for (const auto& c : cases)
    {
        Cparam* p = m->param(c.path);
        ASSERT_NE(p, nullptr) << c.path;
        // Rows on one path build on each other: the refused "U01" must leave the 37 that "R" set
        // just before.
        const int start = p->getInt();
        EXPECT_EQ(p->setString(c.text), c.position >= 0) << c.path << " " << c.text;
        EXPECT_EQ(p->getInt(), c.position >= 0 ? c.position : start) << c.path << " " << c.text;
    }

    Cparam* channel = m->prefs->apChannel;
    // The channel's lowest position is 1, so a 0 is raised to it.
    channel->setInt(0);
    EXPECT_EQ(channel->getInt(), 1);
    // Members a node lacks are null, so users must test them: headamp[16] is headamp/17 and
    // outputs[1] is main/02.
    EXPECT_EQ(m->headamp[16]->phantom, nullptr);
    EXPECT_EQ(m->outputs[1]->pos, nullptr);
}

// The working copy of the preferences and the six address texts of the local network node.
struct AddressFixture
{
    AddressFixture()
    {
        for (int g = 0; g < Cprefs::numIpGroups; ++g)
        {
            lanip[g] = network.addString("lanip", 0, 16);
            isip[g] = network.addString("isip", 0, 16);
        }
        prefs.bindAddressTexts(lanip, isip);
    }

    // Writes four octets from the given pointer on; adding 4 or 8 to the array selects the mask or
    // the gateway.
    void setOctets(Cparam* const* octets, const int (&v)[4])
    {
        for (int i = 0; i < 4; ++i)
            octets[i]->setInt(v[i]);
    }
    std::string octets(Cparam* const* o) const
    {
        return std::to_string(o[0]->getInt()) + " " + std::to_string(o[1]->getInt()) + " " +
               std::to_string(o[2]->getInt()) + " " + std::to_string(o[3]->getInt());
    }

    Cprefs prefs;
    Cnode network{"network", ntLocal, 0};
    Cparam* lanip[Cprefs::numIpGroups] = {};
    Cparam* isip[Cprefs::numIpGroups] = {};
};

// Goes from octets to texts, edits two of the texts and goes back. The unedited groups must come
// through unchanged.
TEST(ConsoleSchema, AddressTextsRoundTrip)
{
    AddressFixture f;
    f.setOctets(f.prefs.lanIp, {192, 168, 1, 10});
    f.setOctets(f.prefs.lanIp + 4, {255, 255, 255, 0});
    f.setOctets(f.prefs.lanIp + 8, {192, 168, 1, 1});
    f.setOctets(f.prefs.isIp, {10, 0, 0, 2});
    f.prefs.setLocal_lanip();
    EXPECT_STREQ(f.lanip[0]->getStringRef(), "192.168.1.10");
    EXPECT_STREQ(f.lanip[1]->getStringRef(), "255.255.255.0");
    EXPECT_STREQ(f.lanip[2]->getStringRef(), "192.168.1.1");
    // The two networks are copied by separate calls, so this text is still empty until
    // setLocal_isip runs.
    EXPECT_STREQ(f.isip[0]->getStringRef(), "");

    f.prefs.setLocal_isip();
    EXPECT_STREQ(f.isip[0]->getStringRef(), "10.0.0.2");
    EXPECT_STREQ(f.isip[1]->getStringRef(), "0.0.0.0");

    f.lanip[1]->setString("255.255.0.0");
    f.isip[2]->setString("10.0.0.254");
    f.prefs.getLocal_lanip();
    f.prefs.getLocal_isip();
    EXPECT_EQ(f.octets(f.prefs.lanIp), "192 168 1 10");
    EXPECT_EQ(f.octets(f.prefs.lanIp + 4), "255 255 0 0");
    EXPECT_EQ(f.octets(f.prefs.lanIp + 8), "192 168 1 1");
    EXPECT_EQ(f.octets(f.prefs.isIp + 8), "10 0 0 254");
}

TEST(ConsoleSchema, AddressTextsClampAndLeaveMissingOctets)
{
    const struct
    {
        // Parsing goes from left to right and stops at the first field without a leading digit,
        // keeping the later octets: "9.8.x.6" gives 9 8 3 4, and the 6 is not used. In "8 .9.9.9"
        // the 8 counts, but the space after it ends the parse. A fifth field is ignored.
        const char* text;
        const char* octets; // from 1.2.3.4
    } cases[] = {
        {"10.0.0.300", "10 0 0 255"}, {"172.16", "172 16 3 4"},        {"", "1 2 3 4"},
        {"abc", "1 2 3 4"},           {"9.8.x.6", "9 8 3 4"},          {"5..6.7", "5 2 3 4"},
        {"7.6.5.4.3", "7 6 5 4"},     {"99999999.0.0.0", "255 0 0 0"}, {"-1.2.3.4", "1 2 3 4"},
        {"8 .9.9.9", "8 2 3 4"},
    };
    for (const auto& c : cases)
    {
        AddressFixture f;
        f.setOctets(f.prefs.lanIp, {1, 2, 3, 4});
        f.lanip[0]->setString(c.text);
        // Created after the setup writes, so it records just what getLocal_lanip posts.
        RecordingSink sink;
        f.prefs.getLocal_lanip();
        EXPECT_EQ(f.octets(f.prefs.lanIp), c.octets) << c.text;
        // Each octet that changed posts its own record; unchanged ones post nothing.
        for (const sMSG& r : sink.take())
            EXPECT_TRUE(r.op == ntPrefs && r.id == 0) << c.text;
    }

    // Unbound, the operations touch nothing.
    Cprefs unbound;
    unbound.lanIp[0]->setInt(7);
    unbound.setLocal_lanip();
    unbound.getLocal_isip();
    EXPECT_EQ(unbound.lanIp[0]->getInt(), 7);
}
} // namespace
