// The two complete trees as initializePfactory builds them: the mixer tree's fixed top level, the strip table and its
// views, the routing outputs, path lengths and parameter counts of both trees; the local tree's start values and the
// way its network node keeps the working copy's address octets in step with the address texts.
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "record_sink.h"
#include "schema_dump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The trees of the running program, built once for the whole test binary. Tests here only read them.
const Croot& trees()
{
    initializePfactory();
    return *root;
}

std::vector<std::string> childNames(const Cnode& node)
{
    std::vector<std::string> names;
    for (const Cnode* c = node.firstChild(); c != nullptr; c = c->nextSibling())
        names.emplace_back(c->getName());
    return names;
}

template <class F> void forEachNode(const Cnode& node, F&& f)
{
    f(node);
    for (const Cnode* c = node.firstChild(); c != nullptr; c = c->nextSibling())
        forEachNode(*c, f);
}

int countParams(const Cnode& tree)
{
    int n = 0;
    forEachNode(tree, [&n](const Cnode& c) { n += c.isParam() ? 1 : 0; });
    return n;
}

std::string text(const Cparam* p)
{
    char buffer[300] = {};
    p->getString(buffer);
    return buffer;
}

TEST(Trees, MixerTreeTopLevelAndStripTable)
{
    const Croot& r = trees();
    EXPECT_STREQ(r.getPath(), "/");
    EXPECT_EQ(r.getType(), ntRoot);
    const std::vector<std::string> order = {"config", "ch",    "rtn",   "bus",     "fxsend",
                                            "lr",     "dca",   "fx",    "routing", "headamp",
                                            "-prefs", "-stat", "-snap", "-action", "-localprefs"};
    EXPECT_EQ(childNames(r), order);

    const char* const stripPaths[numStrips] = {
        "/ch/01",   "/ch/02", "/ch/03", "/ch/04",    "/ch/05",    "/ch/06",    "/ch/07",    "/ch/08",
        "/ch/09",   "/ch/10", "/ch/11", "/ch/12",    "/ch/13",    "/ch/14",    "/ch/15",    "/ch/16",
        "/rtn/aux", "/rtn/1", "/rtn/2", "/rtn/3",    "/rtn/4",    "/bus/1",    "/bus/2",    "/bus/3",
        "/bus/4",   "/bus/5", "/bus/6", "/fxsend/1", "/fxsend/2", "/fxsend/3", "/fxsend/4", "/lr"};
    for (int i = 0; i < numStrips; ++i)
    {
        ASSERT_NE(r.ch[i], nullptr) << i;
        EXPECT_STREQ(r.ch[i]->getPath(), stripPaths[i]);
        EXPECT_EQ(r.ch[i]->getId(), i);
        EXPECT_EQ(r.ch[i]->getType(), stripKind(i));
        EXPECT_EQ(const_cast<Croot&>(r).locateChild(stripPaths[i] + 1), r.ch[i]);
    }
    EXPECT_EQ(r.rtn[0], r.ch[16]);
    EXPECT_EQ(r.bus[0], r.ch[21]);
    EXPECT_EQ(r.fxsend[3], r.ch[30]);
    EXPECT_EQ(r.lr, r.ch[31]);
    EXPECT_EQ(const_cast<Croot&>(r).locateChild("ch/17"), nullptr);

    for (int n = 0; n < numDcas; ++n)
        EXPECT_EQ(r.dca[n]->getId(), 32 + n);
    EXPECT_STREQ(r.dca[0]->getPath(), "/dca/1");
    EXPECT_STREQ(r.headamp[0]->getPath(), "/headamp/01");
    EXPECT_EQ(r.headamp[0]->getId(), 1);
    EXPECT_STREQ(r.headamp[23]->getPath(), "/headamp/24");
    EXPECT_STREQ(r.config->getPath(), "/config");
    EXPECT_STREQ(r.prefs->getPath(), "/-prefs");
    EXPECT_STREQ(r.stat->getPath(), "/-stat");
    EXPECT_STREQ(r.snap->getPath(), "/-snap");
    EXPECT_STREQ(r.action->getPath(), "/-action");
    EXPECT_STREQ(r.localprefs->getPath(), "/-localprefs");
    EXPECT_EQ(r.ch[0]->link, r.ch[1]->link);
    EXPECT_NE(r.ch[0]->link, nullptr);
}

// The units' type texts are the algorithm short names in the mixer's type order.
TEST(Trees, EffectUnits)
{
    const Croot& r = trees();
    for (int slot = 0; slot < Croot::numFxUnits; ++slot)
    {
        const Cfxunit* unit = r.fx[slot];
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->getId(), slot);
        EXPECT_EQ(unit->getType(), ntFxunit);
        EXPECT_EQ(std::string(unit->getPath()), "/fx/" + std::to_string(slot + 1));
        const sLaw& law = unit->type->law();
        ASSERT_EQ(law.tableCount, Cfxdsp::numAlgorithms);
        for (int v = 0; v < Cfxdsp::numAlgorithms; ++v)
            EXPECT_STREQ(law.table[v], fxdsp.algShortName(fxdsp.getAlgNum(v))) << v;
    }
    EXPECT_STREQ(r.fx[0]->type->law().table[39], "KWB");
    EXPECT_EQ(const_cast<Croot&>(r).locateChild("fx/3/par/02"), r.fx[2]->par[1]);
}

TEST(Trees, RoutingOutputsInTableOrder)
{
    const Croot& r = trees();
    struct Group
    {
        const char* prefix;
        int first, count;
    } groups[] = {
        {"/routing/main/", 0, 2}, {"/routing/aux/", 2, 6}, {"/routing/dremon/", 8, 16}, {"/routing/usb/", 24, 18}};
    int total = 0;
    for (const Group& g : groups)
        for (int n = 1; n <= g.count; ++n, ++total)
        {
            const Coutputs* out = r.outputs[g.first + n - 1];
            ASSERT_NE(out, nullptr);
            char expected[32];
            std::snprintf(expected, sizeof(expected), "%s%02d", g.prefix, n);
            EXPECT_STREQ(out->getPath(), expected);
            EXPECT_EQ(out->getId(), g.first + n - 1);
        }
    EXPECT_EQ(total, numOutputs);
    EXPECT_STREQ(r.outputs[41]->getPath(), "/routing/usb/18");
    EXPECT_EQ(r.outputs[41]->getId(), 41);
    EXPECT_EQ(r.outputs[41]->nextSibling(), nullptr);
}

TEST(Trees, EveryPathIsShorterThanTheLimit)
{
    trees();
    std::string longest;
    int checked = 0;
    for (const Cnode* tree : {static_cast<const Cnode*>(root), static_cast<const Cnode*>(local)})
        forEachNode(*tree,
                    [&](const Cnode& n)
                    {
                        ++checked;
                        ASSERT_GT(n.getPathLen(), 0)
                            << "a node without a path under " << (n.getParent() ? n.getParent()->getPath() : "");
                        EXPECT_EQ(n.getPathLen(), static_cast<int>(std::string(n.getPath()).size()));
                        EXPECT_LT(n.getPathLen(), Cnode::maxPathLength) << n.getPath();
                        if (n.getPathLen() > static_cast<int>(longest.size()))
                            longest = n.getPath();
                    });
    EXPECT_GT(checked, 4000);
    EXPECT_EQ(longest, "/-localprefs/windows/dcaspill/actpage");
    EXPECT_EQ(longest.size(), 37u);
}

TEST(Trees, ParameterCounts)
{
    trees();
    EXPECT_EQ(countParams(*root), 3776);
    EXPECT_EQ(countParams(*root->locateChild("fx")), 4 * (2 + 64));
    EXPECT_EQ(countParams(*local), 238);
}

TEST(Trees, LocalTreeStartValues)
{
    trees();
    EXPECT_STREQ(local->getPath(), "local");
    EXPECT_EQ(childNames(*local),
              (std::vector<std::string>{"setup", "chan", "routing", "scenes", "groups", "effects", "effects", "effects",
                                        "effects", "sendsolo", "busmaster", "chntab", "rta", "actrecpage",
                                        "autoconnsync", "mixersnapshot", "history"}));

    // A scratch tree, so that no other test's changes to the global one show here.
    Clocal fresh;
    fresh.createPath();
    EXPECT_TRUE(corvel::test::matchesGolden(fresh, "local"));

    EXPECT_EQ(fresh.busmaster->getInt(), 10);
    EXPECT_EQ(fresh.busmaster->getId(), 1);
    EXPECT_EQ(fresh.chntab->getInt(), -1);
    EXPECT_TRUE(fresh.chntab->isValid());
    EXPECT_EQ(text(fresh.chan->selidx), "Ch01");
    EXPECT_EQ(fresh.chan->selidx->getId(), 100);
    EXPECT_EQ(fresh.chan->selidx->getNumSteps(), 32);
    for (int k = 0; k < Cchannode::numBands; ++k)
    {
        EXPECT_EQ(text(fresh.chan->cheqgain[k]), "+0.00");
        EXPECT_EQ(fresh.chan->cheqgain[k]->getInt(), 60);
        EXPECT_EQ(fresh.chan->cheqgain[k]->getId(), k);
    }
    for (Cparam* item : fresh.scenes->scope)
        EXPECT_EQ(item->getInt(), 1);
    EXPECT_EQ(fresh.scenes->number->getInt(), 1);
    const int recall[Croutnode::numScopes] = {1, 0, 0, 0, 0, 0};
    for (int k = 0; k < Croutnode::numScopes; ++k)
        EXPECT_EQ(fresh.routing->recalscope[k]->getInt(), recall[k]);
    EXPECT_EQ(fresh.routing->intap->getInt(), 12);
    EXPECT_EQ(fresh.routing->usbtap->getInt(), 14);
    EXPECT_EQ(fresh.routing->maintap->getInt(), 13);
    EXPECT_EQ(fresh.routing->phontap->getInt(), 15);
    EXPECT_EQ(text(fresh.rta->visibility), "55%");
    EXPECT_EQ(text(fresh.rta->autogain), "ON");
    EXPECT_EQ(fresh.rta->source->getInt(), -1);

    // Same-named children: the path finds the first, the fields reach all of them.
    EXPECT_EQ(fresh.locateChild("effects"), fresh.effects[0]);
    for (int k = 0; k < Clocal::numEffects; ++k)
        EXPECT_EQ(fresh.effects[k]->getId(), k);
    EXPECT_EQ(fresh.locateChild("setup/network/lanip"), fresh.setup->network->lanip[0]);
}

// The "midicfg" switches start as the bits of the mixer tree's /-prefs/midiconfig.
TEST(Trees, MidiSwitchesStartAsTheMixerBits)
{
    Croot scratch;
    scratch.prefs->midiconfig->setInt(0x59); // bits 0, 3, 4, 6
    Croot* const running = root;
    root = &scratch;
    Clocal fresh;
    root = running;
    const int expected[Csetupnode::numMidiBits] = {1, 0, 0, 1, 1, 0, 1};
    for (int k = 0; k < Csetupnode::numMidiBits; ++k)
    {
        EXPECT_EQ(fresh.setup->midicfg[k]->getInt(), expected[k]) << k;
        EXPECT_TRUE(fresh.setup->midicfg[k]->isValid());
    }
}

// Refreshing the working copy from the mixer's preferences copies the octets first and then writes the six address
// texts one by one. Each text write must read only that text back, or the octets of the groups whose texts are not
// yet rewritten would go back to their stale texts in between.
class NetworkRefresh : public ::testing::Test
{
protected:
    NetworkRefresh()
    {
        tree.createPath();
        copy = tree.setup->prefs;
        network = tree.setup->network;
    }

    // Sets the mixer's six groups (lan addr, mask, gateway, then is the same) from a table of 24 octets.
    void setMixer(const int (&octets)[24])
    {
        for (int i = 0; i < 12; ++i)
        {
            mixer.lanIp[i]->setInt(octets[i]);
            mixer.isIp[i]->setInt(octets[12 + i]);
        }
    }

    // What the setup pages do: copy the mixer's preferences, then write the address texts.
    void refresh()
    {
        copy->copy(&mixer);
        copy->setLocal_lanip();
        copy->setLocal_isip();
    }

    bool isOctet(const void* p) const
    {
        for (int i = 0; i < 12; ++i)
            if (p == copy->lanIp[i] || p == copy->isIp[i])
                return true;
        return false;
    }

    void expectCopyEquals(const int (&octets)[24])
    {
        for (int i = 0; i < 12; ++i)
        {
            EXPECT_EQ(copy->lanIp[i]->getInt(), octets[i]) << "lan octet " << i;
            EXPECT_EQ(copy->isIp[i]->getInt(), octets[12 + i]) << "is octet " << i;
        }
    }

    Clocal tree;
    Cprefs mixer;
    Cprefs* copy = nullptr;
    Csetnetwork* network = nullptr;
};

const int before[24] = {192, 168, 1, 5, 255, 255, 255, 0, 192, 168, 1, 1, 10, 0, 0, 7, 255, 255, 0, 0, 10, 0, 0, 1};
const int after[24] = {172, 16, 4, 20, 255, 255, 252, 0, 172, 16, 4, 254, 10, 10, 3, 99, 255, 0, 0, 0, 10, 10, 0, 254};

TEST_F(NetworkRefresh, AllSixGroupsChanged)
{
    setMixer(before);
    refresh();
    expectCopyEquals(before);
    EXPECT_EQ(text(network->lanip[1]), "255.255.255.0");
    EXPECT_EQ(text(network->isip[2]), "10.0.0.1");

    setMixer(after);
    copy->copy(&mixer);
    corvel::test::RecordingSink sink;
    copy->setLocal_lanip();
    copy->setLocal_isip();
    expectCopyEquals(after);
    int textRecords = 0;
    for (const sMSG& r : sink.take())
    {
        EXPECT_FALSE(isOctet(r.ptr)) << "an octet was set again while the texts were rewritten";
        textRecords += r.op == ntLocal ? 1 : 0;
    }
    EXPECT_EQ(textRecords, 6);
    EXPECT_EQ(text(network->lanip[0]), "172.16.4.20");
    EXPECT_EQ(text(network->isip[1]), "255.0.0.0");
}

TEST_F(NetworkRefresh, OtherChangesReadNoText)
{
    // At first start the texts are empty and the connection status changes long before any address arrives.
    setMixer(before);
    copy->copy(&mixer);
    network->status->setInt(1);
    network->xname->setString("-");
    expectCopyEquals(before);

    // A text that changed is read; one that does not parse as four numbers leaves the octets it did not reach.
    network->lanip[0]->setString("10.0.0.300");
    EXPECT_EQ(copy->lanIp[0]->getInt(), 10);
    EXPECT_EQ(copy->lanIp[3]->getInt(), 255);
    network->isip[2]->setString("7.8");
    EXPECT_EQ(copy->isIp[8]->getInt(), 7);
    EXPECT_EQ(copy->isIp[9]->getInt(), 8);
    EXPECT_EQ(copy->isIp[10]->getInt(), 0);
    EXPECT_EQ(copy->isIp[11]->getInt(), 1);

    // Octets refreshed from the mixer stay when only the LAN texts are rewritten and the status changes afterwards.
    setMixer(after);
    copy->copy(&mixer);
    copy->setLocal_lanip();
    network->status->setInt(2);
    expectCopyEquals(after);
}
} // namespace

TEST(Trees, DumpOfTheMixerTreeWritesNoDashBranch)
{
    Croot r;
    r.createPath();
    std::vector<char> buffer(400000);
    bool complete = false;
    const int length = r.getAllParams(buffer.data(), 0, 0, static_cast<int>(buffer.size()), &complete);
    ASSERT_TRUE(complete);
    const std::string text(buffer.data(), static_cast<size_t>(length));
    ASSERT_FALSE(text.empty());

    size_t start = 0, lines = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        EXPECT_NE(line.rfind("/-", 0), 0u) << line;
        EXPECT_NE(line.rfind("-", 0), 0u) << line;
        ++lines;
        start = end + 1;
    }
    EXPECT_GT(lines, 0u);
}
