// The strips: the golden schema of one strip of each kind, the change records of the sections, the shared pan and
// link pointers, the strip kinds and partners, the text tables and the texts they refuse.
#include "model/pfactory_strip.h"
#include "record_sink.h"
#include "schema_dump.h"
#include "scratch_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

namespace
{
using corvel::test::makeRecord;
using corvel::test::makeScratchMixer;
using corvel::test::matchesGolden;
using corvel::test::RecordingSink;
using corvel::test::sameRecord;

std::string text(const Cparam* p)
{
    // Has room for the short texts compared in this file; getString() is given no size, so longer
    // texts need a larger buffer.
    char out[64];
    p->getString(out);
    return out;
}

TEST(StripSchema, MatchesTheGoldenDumps)
{
    const auto m = makeScratchMixer();
    // One strip from each group of names. "rtn/aux" and "rtn/1" have a dump each, although
    // stripKind() gives both the same kind.
    const struct
    {
        const char* path;
        const char* golden;
    } cases[] = {{"ch/01", "strip_ch01"}, {"rtn/aux", "strip_rtnaux"},   {"rtn/1", "strip_rtn1"},
                 {"bus/1", "strip_bus1"}, {"fxsend/1", "strip_fxsend1"}, {"lr", "strip_lr"},
                 {"dca/1", "strip_dca1"}};
    for (const auto& c : cases)
    {
        const Cnode* n = m->node(c.path);
        ASSERT_NE(n, nullptr) << c.path;
        EXPECT_TRUE(matchesGolden(*n, c.golden));
    }
}

TEST(StripSchema, EveryStripHasTheSectionsOfItsKind)
{
    const auto m = makeScratchMixer();
    for (int s = 0; s < numStrips; ++s)
    {
        SCOPED_TRACE(s);
        const Cchannel* c = m->strip[s];
        const Tnodetype kind = stripKind(s);
        EXPECT_EQ(c->getType(), kind);
        EXPECT_EQ(c->getId(), s);
        // Returns share the preamp, the ten sends and the four-band equaliser with the channels,
        // but have no gate, dynamics, insert or automix. Buses and the main strip have dynamics
        // and insert too, and in addition the graphic equaliser.
        const bool input = kind == ntChannel, inputSide = input || kind == ntReturn;
        const bool busSide = kind == ntBus || kind == ntMain;
        EXPECT_NE(c->config, nullptr);
        EXPECT_EQ(c->preamp != nullptr, inputSide);
        EXPECT_EQ(c->gate != nullptr, input);
        EXPECT_EQ(c->dyn != nullptr, input || busSide);
        EXPECT_EQ(c->insert != nullptr, input || busSide);
        EXPECT_EQ(c->eq != nullptr, kind != ntFxsend);
        EXPECT_EQ(c->geq != nullptr, busSide);
        ASSERT_NE(c->mix, nullptr);
        EXPECT_EQ(c->mix->sends, inputSide ? 10 : 0);
        EXPECT_NE(c->grp, nullptr);
        EXPECT_EQ(c->automix != nullptr, input);
        if (c->eq != nullptr)
        {
            // Nested in a null check because effect sends have no equaliser.
            EXPECT_EQ(c->eq->bands, inputSide ? 4 : 6);
        }
        // Fields are the children themselves, in the fixed order.
        Cnode* const sections[] = {c->config, c->preamp, c->gate, c->dyn, c->insert,
                                   c->eq,     c->geq,    c->mix,  c->grp, c->automix};
        // Walks the child list beside the list of fields and skips the sections this kind lacks. A
        // child out of order fails the comparison, a missing one leaves null, and one too many is
        // caught after the loop.
        const Cnode* child = c->firstChild();
        for (Cnode* section : sections)
            if (section != nullptr)
            {
                EXPECT_EQ(child, section);
                child = child != nullptr ? child->nextSibling() : nullptr;
            }
        EXPECT_EQ(child, nullptr);
    }
    // These pin where the kinds meet: returns are 16 to 20, buses 21 to 26, effect sends 27 to 30
    // and the main strip is 31. Outside that range the name is the empty text and the kind is
    // ntRoot.
    EXPECT_STREQ(m->strip[16]->getPath(), "/rtn/aux");
    EXPECT_STREQ(m->strip[20]->getPath(), "/rtn/4");
    EXPECT_STREQ(m->strip[26]->getPath(), "/bus/6");
    EXPECT_STREQ(m->strip[30]->getPath(), "/fxsend/4");
    EXPECT_STREQ(stripName(32), "");
    EXPECT_EQ(stripKind(-1), ntRoot);
}

TEST(StripSchema, SectionChangesPostTheirNodesRecord)
{
    const auto m = makeScratchMixer();
    RecordingSink sink;
    // The id is the index of the strip, counted from 0 across all kinds: "ch/03" gives 2, "bus/2"
    // gives 22, "lr" gives 31. Parameters of a nested filter post under the section that holds
    // them, and a "grp" change posts under ntMix. A band or a send has a type of its own but still
    // carries the strip index, not its own number.
    const struct
    {
        const char* path;
        uint8_t op;
        uint16_t id;
    } cases[] = {
        {"ch/03/gate/filter/f", ntGate, 2},
        {"bus/2/dyn/filter/on", ntDyn, 22},
        {"ch/05/gate/filter/f", ntGate, 4},
        {"ch/01/config/color", ntConfig, 0},
        {"rtn/2/preamp/rtnsw", ntPreamp, 18},
        {"ch/16/gate/thr", ntGate, 15},
        {"lr/dyn/ratio", ntDyn, 31},
        {"bus/6/insert/sel", ntInsert, 26},
        {"ch/01/eq/on", ntEq, 0},
        {"bus/3/eq/6/g", ntEqband, 23},
        {"lr/geq/20k", ntGeq, 31},
        {"ch/04/mix/10/level", ntSend, 3},
        {"fxsend/2/mix/fader", ntMix, 28},
        {"rtn/aux/grp/dca", ntMix, 16},
        {"ch/09/automix/weight", ntAutomix, 8},
    };
    for (const auto& c : cases)
    {
        Cparam* p = m->param(c.path);
        ASSERT_NE(p, nullptr) << c.path;
        // Moves the parameter by one step from its start value, which makes it a real change.
        p->adjust(1);
        // take() also empties the sink, so the count below covers this row's change alone.
        const auto records = sink.take();
        ASSERT_EQ(records.size(), 1u) << c.path;
        EXPECT_TRUE(sameRecord(records[0], makeRecord('N', c.op, c.id, p))) << c.path;
    }

    // The two filters of a strip have different node ids: the gate's is the strip index 4, the
    // dynamics' is 256 above it. The records above carry the plain strip index in both cases.
    EXPECT_EQ(m->node("ch/05/dyn/filter")->getId(), 260);
    EXPECT_EQ(m->node("ch/05/gate/filter")->getId(), 4);
    EXPECT_EQ(m->param("ch/05/dyn/filter/f")->getId(), 4);
    // The ids of the graphic equaliser's bands are places in the frequency table, counted from 0,
    // so the last of the 31 bands has id 30.
    EXPECT_EQ(m->param("bus/1/geq/31.5")->getId(), 2);
    EXPECT_EQ(m->param("lr/geq/20k")->getId(), 30);
}

TEST(StripSchema, SharedPansLinksAndPartners)
{
    const auto m = makeScratchMixer();
    const Cchmix* mix = m->strip[0]->mix;
    // Sends 1 to 6 are paired, and s is the first of each pair. With s = 2 the pan is the node
    // "03/pan", send[3] points to that same parameter, and "04/pan" does not exist.
    for (int s = 0; s < 6; s += 2)
    {
        EXPECT_EQ(mix->send[s]->pan, m->param((std::string("ch/01/mix/0") + char('1' + s) + "/pan").c_str()));
        EXPECT_EQ(mix->send[s + 1]->pan, mix->send[s]->pan);
        EXPECT_EQ(m->node((std::string("ch/01/mix/0") + char('2' + s) + "/pan").c_str()), nullptr);
    }
    for (int s = 6; s < 10; ++s)
        EXPECT_EQ(mix->send[s]->pan, nullptr);

    // The strip pan starts at the centre, the send pans at the left end.
    EXPECT_EQ(m->strip[4]->mix->pan->getInt(), 50);
    EXPECT_EQ(text(m->strip[4]->mix->pan), "+0");
    EXPECT_EQ(m->strip[4]->mix->send[0]->pan->getInt(), 0);
    EXPECT_FLOAT_EQ(m->strip[4]->mix->send[0]->pan->getFloat(), -100.0f);

    // Both strips of a pair hold the same pointer, so a change of the link is seen from either
    // side.
    EXPECT_EQ(m->strip[6]->link, m->param("config/chlink/7-8"));
    EXPECT_EQ(m->strip[7]->link, m->strip[6]->link);
    EXPECT_EQ(m->strip[25]->link, m->param("config/buslink/5-6"));
    EXPECT_EQ(m->strip[26]->link, m->strip[25]->link);
    for (int s : {16, 17, 20, 27, 30, 31})
        EXPECT_EQ(m->strip[s]->link, nullptr) << s;

    // Channels pair from an even index, buses from an odd one, because the buses begin at 21.
    // Returns, effect sends, the main strip and indexes out of range give -1.
    const int partners[][2] = {{0, 1},   {1, 0},   {14, 15}, {15, 14}, {16, -1}, {20, -1}, {21, 22},
                               {22, 21}, {25, 26}, {26, 25}, {27, -1}, {31, -1}, {32, -1}, {-1, -1}};
    for (const auto& p : partners)
        EXPECT_EQ(stripPartner(p[0]), p[1]) << p[0];
    for (int s = 0; s < numStrips; ++s)
        if (stripPartner(s) >= 0)
        {
            EXPECT_EQ(m->strip[s]->link, m->strip[stripPartner(s)]->link) << s;
        }
}

TEST(StripSchema, TextTablesAndWhatTheyRefuse)
{
    // A text's place in its table is the position of the parameter, so a table that grows or
    // shrinks changes what stored positions mean.
    EXPECT_EQ(std::size(ccsonoff), 2u);
    EXPECT_EQ(std::size(ccsinchannels), 19u);
    EXPECT_EQ(std::size(ccsrtnchannels), 18u);
    EXPECT_EQ(std::size(ccsstrtnchannels), 9u);
    EXPECT_EQ(std::size(ccsgmode), 5u);
    EXPECT_EQ(std::size(ccskeysrc), 23u);
    EXPECT_EQ(std::size(eqtypes), 9u);
    EXPECT_EQ(std::size(ccsratio), 12u);
    EXPECT_EQ(std::size(ccsinsert), 9u);
    EXPECT_EQ(std::size(ccsinsertlr), 5u);
    EXPECT_EQ(std::size(ccseqtypes), 6u);
    EXPECT_EQ(std::size(ccsgeqmode), 3u);
    EXPECT_EQ(std::size(ccsgeqfreq), 31u);
    EXPECT_EQ(std::size(ccsbustap), 6u);
    EXPECT_EQ(std::size(ccsagrp), 3u);
    EXPECT_STREQ(ccsinchannels[18], "OFF");
    EXPECT_STREQ(ccskeysrc[22], "Bus6");
    EXPECT_STREQ(ccsgeqfreq[30], "20k");

    const auto m = makeScratchMixer();
    // Which table applies depends on the place in the tree: sends 1 to 6 offer "GRP" at 5, but
    // send 7 ends at "POST", 4. On "lr" the insert list has "Fx4" at 4, while a bus has "Fx4B" at
    // 8. Entries that look like numbers are matched as texts, so "3" is refused where "3.0" is
    // taken. The high-pass is a real number: "1k" lies above its top of 400 and is clamped to
    // position 100.
    const struct
    {
        const char* path;
        const char* text;
        int position; // -1: refused, the position stays 0
    } cases[] = {
        {"ch/01/mix/06/tap", "GRP", 5},       {"ch/01/mix/07/tap", "GRP", -1},
        {"ch/01/mix/07/tap", "POST", 4},      {"ch/01/gate/filter/type", "3", -1},
        {"ch/01/gate/filter/type", "3.0", 6}, {"bus/1/dyn/filter/type", "10.0", 8},
        {"lr/insert/sel", "Fx1A", -1},        {"lr/insert/sel", "Fx4", 4},
        {"bus/4/insert/sel", "Fx4B", 8},      {"ch/01/config/insrc", "OFF", 18},
        {"rtn/aux/config/rtnsrc", "U01", -1}, {"rtn/aux/config/rtnsrc", "U1718", 8},
        {"ch/02/dyn/ratio", "2", -1},         {"ch/02/dyn/ratio", "100", 11},
        {"bus/2/eq/mode", "TEQ", 2},          {"ch/03/eq/1/type", "HCut", 5},
        {"ch/03/automix/group", "Y", 2},      {"ch/03/grp/dca", "%0101", 5},
        {"ch/03/dyn/keysrc", "Bus6", 22},     {"ch/03/gate/mode", "duck", -1},
        {"ch/03/preamp/hpf", "1k", 100},
    };
    for (const auto& c : cases)
    {
        Cparam* p = m->param(c.path);
        ASSERT_NE(p, nullptr) << c.path;
        // Puts the parameter at a known position, so a refused text can be seen to have changed
        // nothing.
        p->setInt(0);
        EXPECT_EQ(p->setString(c.text), c.position >= 0) << c.path << " " << c.text;
        EXPECT_EQ(p->getInt(), c.position >= 0 ? c.position : 0) << c.path << " " << c.text;
    }

    // The masks are written in base 2, DCA (group) 4 first.
    Cparam* dcaMask = m->strip[2]->grp->dca;
    // 5 is 1 + 4, the bits of groups 1 and 3, which come out from the right as "0101".
    dcaMask->setInt(5);
    EXPECT_EQ(text(dcaMask), "%0101");
}

TEST(StripSchema, LawsAtTheirNamedPositions)
{
    const auto m = makeScratchMixer();
    // Some laws run backwards or in coarse steps: q falls from 10 at position 0 to 0.3 at 71, and
    // the mix rises by 2 per position, so position 50 is 100.
    const struct
    {
        Cparam* p;
        int position;
        float value;
        const char* shown;
    } cases[] = {
        {m->strip[0]->preamp->rtntrim, 72, 0.0f, "+0.0"},
        {m->strip[15]->preamp->hpf, 100, 400.0f, "400"},
        {m->strip[0]->eq->band[0]->q, 0, 10.0f, " 10"},
        {m->strip[0]->eq->band[0]->q, 71, 0.3f, "0.3"},
        {m->strip[0]->dyn->knee, 5, 5.0f, "5"},
        {m->strip[0]->dyn->mix, 1, 2.0f, "2"},
        {m->strip[0]->dyn->mix, 50, 100.0f, "100"},
        {m->strip[0]->gate->range, 57, 60.0f, "60.0"},
        {m->strip[0]->gate->filter->f, 200, 20000.0f, "20k00"},
        {m->strip[21]->geq->band[0], 60, 15.0f, "15.0"},
        {m->strip[0]->automix->weight, 24, 0.0f, " +0.0"},
        {m->strip[0]->mix->send[0]->level, 80, -10.0f, "-10.0"},
    };
    for (const auto& c : cases)
    {
        c.p->setInt(c.position);
        EXPECT_EQ(c.p->getInt(), c.position) << c.p->getPath();
        // The tolerance grows with the value and has a fixed part as well: about 2 at 20000, and
        // still 0.0001 where the expected value is 0.
        EXPECT_NEAR(c.p->getFloat(), c.value, std::fabs(c.value) * 1e-4f + 1e-4f) << c.p->getPath();
        EXPECT_EQ(text(c.p), c.shown) << c.p->getPath();
    }
}

TEST(StripSchema, AFreeConfigNodeIsItsOwn)
{
    // Index 16 is a return, so the node has a return source and no input source. It is built
    // without a mixer or a parent, and it must still parse texts.
    Cchconfig scratch(16);
    EXPECT_EQ(scratch.getParent(), nullptr);
    EXPECT_EQ(scratch.insrc, nullptr);
    ASSERT_NE(scratch.rtnsrc, nullptr);
    EXPECT_FALSE(scratch.rtnsrc->noLink());
    EXPECT_TRUE(scratch.rtnsrc->setString("U0506"));
    EXPECT_EQ(scratch.rtnsrc->getInt(), 2);

    Cchconfig input(0);
    // A channel has both sources, each with its own table: 19 entries for the input and 18 for the
    // return. Its return source reports noLink(), while that of a return strip does not.
    EXPECT_EQ(input.insrc->getNumSteps(), 19);
    EXPECT_EQ(input.rtnsrc->getNumSteps(), 18);
    EXPECT_TRUE(input.rtnsrc->noLink());
}
} // namespace
