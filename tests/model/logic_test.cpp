// The offline mixer logic, driven through the application queue with the link offline: each scenario sets values one
// at a time, lets the queue thread run the couplings until nothing more changes, and checks the values then. Also
// the order of the records the mask hook posts, a copy's record, a detached node, and the change hooks.
#include "model/logic.h"

#include "fresh_root.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace
{
using corvel::test::paramAt;
using corvel::test::ScopedMixerTree;
using corvel::test::ScopedModel;
using corvel::test::textAt;

// The queue's view of the link: always offline, sends nothing (it notes what the link would be asked to send), and
// hands every posted record to the offline logic. A tick record serves as a marker for draining.
class OfflineHooks : public CqueueHooks
{
public:
    void paramChange(Cparam* p) override
    {
        std::lock_guard<std::mutex> guard(lock);
        sent.push_back(p);
    }
    bool online() override { return false; }
    void logicprocessMessage(const sMSG& record) override
    {
        if (record.kind == 'T')
        {
            std::lock_guard<std::mutex> guard(lock);
            ++ticks;
            changed.notify_all();
            return;
        }
        ::logicprocessMessage(&record);
        std::lock_guard<std::mutex> guard(lock);
        seen.push_back(record);
        ++handled;
    }

    std::mutex lock;
    std::condition_variable changed;
    std::vector<sMSG> seen;
    std::vector<Cparam*> sent;
    int handled = 0;
    int ticks = 0;
};

// A fresh mixer tree with a running queue whose link is offline.
class OfflineMixer
{
public:
    explicit OfflineMixer(int model = 1) : modelIndex(model), queue(nullptr, 20480, 16)
    {
        queue.setHooks(&hooks);
        queue.startThread();
    }
    ~OfflineMixer() { queue.endThread(); }

    Croot& tree() { return *mixer; }

    // Sets a parameter by its path and text, then lets the couplings run out.
    void set(const char* path, const char* text)
    {
        Cparam* p = paramAt(*mixer, path);
        ASSERT_NE(p, nullptr) << path;
        ASSERT_TRUE(p->setString(text)) << path << " " << text;
        drain();
    }

    // Waits until the queue thread has handled every record, including those the logic posted in turn: a marker
    // record is queued behind everything; once one comes back with no other record handled since it was queued,
    // the cascade has ended.
    void drain()
    {
        for (;;)
        {
            int before = 0, target = 0;
            {
                std::lock_guard<std::mutex> guard(hooks.lock);
                before = hooks.handled;
                target = hooks.ticks + 1;
            }
            const sMSG tick = makeTickRecord();
            ASSERT_TRUE(queue.sendMessagePos(&tick, false, false));
            std::unique_lock<std::mutex> guard(hooks.lock);
            ASSERT_TRUE(hooks.changed.wait_for(guard, std::chrono::seconds(30), [&] { return hooks.ticks >= target; }));
            if (hooks.handled == before)
                return;
        }
    }

    std::vector<sMSG> takeSeen()
    {
        std::lock_guard<std::mutex> guard(hooks.lock);
        std::vector<sMSG> out;
        out.swap(hooks.seen);
        return out;
    }

    // The parameters handed to the link's send since the last call.
    std::vector<Cparam*> takeSent()
    {
        std::lock_guard<std::mutex> guard(hooks.lock);
        std::vector<Cparam*> out;
        out.swap(hooks.sent);
        return out;
    }

private:
    ScopedModel modelIndex;
    ScopedMixerTree mixer;
    OfflineHooks hooks;
    CmessageQueue queue;
};

struct sSet
{
    const char* path;
    const char* text;
};

struct sScenario
{
    const char* name;
    int model;
    std::vector<sSet> steps;  // applied in order, each followed by the couplings it starts
    std::vector<sSet> expect; // value texts afterwards
};

const char* const allLinkOptionsOff[] = {"config/linkcfg/preamp", "config/linkcfg/eq", "config/linkcfg/dyn",
                                         "config/linkcfg/fdrmute"};

TEST(OfflineLogicThreaded, Scenarios)
{
    const sScenario scenarios[] = {
        {"a linked gate threshold stays without the dynamics link option",
         1,
         {{"config/chlink/1-2", "ON"}, {"ch/01/gate/thr", "-40"}},
         {{"ch/02/gate/thr", "-80.0"}}},
        {"a linked gate threshold is copied with the dynamics link option",
         1,
         {{"config/linkcfg/dyn", "ON"}, {"config/chlink/1-2", "ON"}, {"ch/01/gate/thr", "-40"}},
         {{"ch/02/gate/thr", "-40.0"}}},
        {"switching a link on copies only the always-linked sections and pans the pair",
         1,
         {{"ch/01/config/color", "5"},
          {"ch/01/gate/filter/f", "500"},
          {"ch/01/dyn/filter/on", "ON"},
          {"ch/01/mix/03/level", "-10"},
          {"ch/01/automix/weight", "+6.0"},
          {"ch/01/mix/fader", "-10"},
          {"ch/01/gate/thr", "-40"},
          {"ch/01/eq/1/g", "+6"},
          {"ch/01/preamp/hpf", "100"},
          {"config/chlink/1-2", "ON"}},
         {{"ch/02/config/color", "5"},
          {"ch/02/gate/filter/f", "496.6"},
          {"ch/02/dyn/filter/on", "ON"},
          {"ch/02/mix/03/level", "-10.0"},
          {"ch/02/automix/weight", " +6.0"},
          {"ch/02/mix/fader", "  -oo"},
          {"ch/02/gate/thr", "-80.0"},
          {"ch/02/eq/1/g", "-15.0"},
          {"ch/02/preamp/hpf", " 20"},
          {"ch/01/mix/pan", "-100"},
          {"ch/02/mix/pan", "+100"},
          {"ch/01/mix/01/pan", "-100"},
          {"ch/02/mix/01/pan", "+100"},
          {"ch/01/mix/05/pan", "-100"},
          {"ch/02/mix/05/pan", "+100"}}},
        {"a linked pair copies in both directions (ruling 4 keeps the two-way copies)",
         1,
         {{"config/linkcfg/dyn", "ON"},
          {"config/chlink/1-2", "ON"},
          {"ch/02/dyn/ratio", "7.0"},
          {"ch/01/dyn/knee", "4"}},
         {{"ch/01/dyn/ratio", "7.0"}, {"ch/02/dyn/ratio", "7.0"}, {"ch/02/dyn/knee", "4"}}},
        {"pan, name, sources, key sources and insert choice are never copied",
         1,
         {{"config/linkcfg/preamp", "ON"},
          {"config/linkcfg/eq", "ON"},
          {"config/linkcfg/dyn", "ON"},
          {"config/linkcfg/fdrmute", "ON"},
          {"config/chlink/1-2", "ON"},
          {"ch/01/mix/pan", "+40"},
          {"ch/01/config/name", "Kick"},
          {"ch/01/config/insrc", "In07"},
          {"ch/01/config/rtnsrc", "U09"},
          {"ch/01/gate/keysrc", "Ch05"},
          {"ch/01/dyn/keysrc", "Bus2"},
          {"ch/01/insert/sel", "Fx2A"},
          {"ch/01/mix/03/pan", "+20"}},
         {{"ch/02/mix/pan", "+100"},
          {"ch/02/config/name", ""},
          {"ch/02/config/insrc", "In01"},
          {"ch/02/config/rtnsrc", "U01"},
          {"ch/02/gate/keysrc", "SELF"},
          {"ch/02/dyn/keysrc", "SELF"},
          {"ch/02/insert/sel", "OFF"},
          {"ch/02/mix/03/pan", "+100"}}},
        {"switching a bus link on copies every channel's send to the second bus and pans the buses",
         1,
         {{"ch/05/mix/01/level", "-10"},
          {"ch/05/mix/01/tap", "PRE"},
          {"ch/05/mix/01/grpon", "ON"},
          {"ch/16/mix/01/level", "+5"},
          {"rtn/1/mix/01/level", "-5"},
          {"config/buslink/1-2", "ON"}},
         {{"ch/05/mix/02/level", "-10.0"},
          {"ch/05/mix/02/tap", "PRE"},
          {"ch/05/mix/02/grpon", "ON"},
          {"ch/16/mix/02/level", " +5.0"},
          {"rtn/1/mix/02/level", "  -oo"},
          {"bus/1/mix/pan", "-100"},
          {"bus/2/mix/pan", "+100"}}},
        {"a send of a linked bus pair copies level, tap and grpon to its partner send",
         1,
         {{"config/buslink/1-2", "ON"},
          {"ch/05/mix/02/level", "-20"},
          {"ch/05/mix/02/grpon", "ON"},
          {"rtn/2/mix/02/tap", "POST"},
          {"ch/05/mix/02/tap", "PREEQ"}},
         {{"ch/05/mix/01/level", "-20.0"},
          {"ch/05/mix/01/tap", "PREEQ"},
          {"ch/05/mix/01/grpon", "ON"},
          {"rtn/2/mix/01/tap", "POST"},
          {"ch/06/mix/01/level", "  -oo"}}},
        {"linked headamps of different ranges: the clamped copy does not cut the source down (ruling 4)",
         2,
         {{"ch/03/config/insrc", "In03"},
          {"ch/04/config/insrc", "In10"},
          {"config/linkcfg/preamp", "ON"},
          {"config/chlink/3-4", "ON"},
          {"headamp/03/gain", "+40"},
          {"headamp/03/phantom", "ON"}},
         {{"headamp/03/gain", "+40.0"},
          {"headamp/18/gain", "+20.0"},
          {"headamp/03/phantom", "ON"},
          {"headamp/04/phantom", "OFF"},
          {"headamp/10/gain", "-12.0"}}},
        {"linked headamps copy both ways within the common range",
         2,
         {{"ch/03/config/insrc", "In03"},
          {"ch/04/config/insrc", "In10"},
          {"config/linkcfg/preamp", "ON"},
          {"config/chlink/3-4", "ON"},
          {"headamp/18/gain", "+15"}},
         {{"headamp/03/gain", "+15.0"}, {"headamp/18/gain", "+15.0"}}},
        {"switching a pair's link on with different headamp ranges keeps the first headamp (ruling 4)",
         2,
         {{"ch/03/config/insrc", "In03"},
          {"ch/04/config/insrc", "In10"},
          {"config/linkcfg/preamp", "ON"},
          {"headamp/03/gain", "+30"},
          {"config/chlink/3-4", "ON"}},
         {{"headamp/03/gain", "+30.0"}, {"headamp/18/gain", "+20.0"}}},
        {"a preamp link option turned on copies the pair's preamp and headamp",
         1,
         {{"ch/07/config/insrc", "In07"},
          {"ch/08/config/insrc", "In08"},
          {"config/chlink/7-8", "ON"},
          {"ch/07/preamp/hpon", "ON"},
          {"headamp/07/gain", "+12"},
          {"headamp/07/phantom", "ON"},
          {"config/linkcfg/preamp", "ON"}},
         {{"ch/08/preamp/hpon", "ON"}, {"headamp/08/gain", "+12.0"}, {"headamp/08/phantom", "ON"}}},
        {"an equaliser link option turned on copies the bus pair's equalisers",
         1,
         {{"config/buslink/5-6", "ON"},
          {"bus/5/eq/6/g", "-3"},
          {"bus/5/geq/1k", "+4"},
          {"bus/5/dyn/thr", "-20"},
          {"config/linkcfg/eq", "ON"}},
         {{"bus/6/eq/6/g", "-3.00"}, {"bus/6/geq/1k", "4.0"}, {"bus/6/dyn/thr", "-60.0"}}},
        {"overlapping mute groups",
         1,
         {{"ch/01/mix/on", "ON"},
          {"ch/02/mix/on", "ON"},
          {"ch/03/mix/on", "ON"},
          {"ch/01/grp/mute", "%0001"},
          {"ch/02/grp/mute", "%0011"},
          {"config/mute/1", "ON"},
          {"config/mute/2", "ON"},
          {"config/mute/1", "OFF"}},
         {{"ch/01/mix/on", "ON"}, {"ch/02/mix/on", "OFF"}, {"ch/03/mix/on", "ON"}}},
        {"a mute group switched on mutes its members",
         1,
         {{"bus/3/mix/on", "ON"}, {"bus/3/grp/mute", "%1000"}, {"config/mute/4", "ON"}},
         {{"bus/3/mix/on", "OFF"}}},
        {"hard mute: mute groups switch nothing",
         1,
         {{"-prefs/hardmute", "ON"}, {"ch/01/mix/on", "ON"}, {"ch/01/grp/mute", "%0001"}, {"config/mute/1", "ON"}},
         {{"ch/01/mix/on", "ON"}}},
        {"solo pairing of a linked channel pair",
         1,
         {{"config/chlink/1-2", "ON"}, {"-stat/solosw/01", "ON"}},
         {{"-stat/solosw/02", "ON"}, {"-stat/solo", "ON"}}},
        {"switching the second switch of a linked pair off switches the first off",
         1,
         {{"config/chlink/1-2", "ON"}, {"-stat/solosw/01", "ON"}, {"-stat/solosw/02", "OFF"}},
         {{"-stat/solosw/01", "OFF"}, {"-stat/solo", "OFF"}}},
        {"solo pairing of a linked bus pair lights the indicator",
         1,
         {{"config/buslink/1-2", "ON"}, {"-stat/solosw/40", "ON"}},
         {{"-stat/solosw/41", "ON"}, {"-stat/solo", "ON"}}},
        {"switching a link on while only the second strip is soloed solos the first",
         1,
         {{"-stat/solosw/04", "ON"}, {"config/chlink/3-4", "ON"}},
         {{"-stat/solosw/03", "ON"}}},
        {"the solo indicator follows the switches of strips 0-31 only",
         1,
         {{"-stat/solo", "ON"}, {"-stat/solosw/51", "ON"}},
         {{"-stat/solo", "OFF"}}},
        {"the main strip's solo switch lights the indicator", 1, {{"-stat/solosw/50", "ON"}}, {{"-stat/solo", "ON"}}},
    };

    for (const sScenario& s : scenarios)
    {
        SCOPED_TRACE(s.name);
        OfflineMixer mixer(s.model);
        for (const char* path : allLinkOptionsOff)
            paramAt(mixer.tree(), path)->setString("OFF");
        for (const sSet& step : s.steps)
            mixer.set(step.path, step.text);
        for (const sSet& e : s.expect)
            EXPECT_EQ(textAt(mixer.tree(), e.path), e.text) << e.path;
    }
}

TEST(OfflineLogicThreaded, ALinkedCopyPostsThePartnersRecord)
{
    OfflineMixer mixer;
    mixer.set("config/linkcfg/dyn", "ON");
    mixer.set("config/chlink/1-2", "ON");
    mixer.takeSeen();
    mixer.set("ch/01/gate/thr", "-40");
    Cparam* partner = mixer.tree().ch[1]->gate->thr;
    bool found = false;
    for (const sMSG& r : mixer.takeSeen())
        if (r.ptr == partner)
        {
            found = true;
            EXPECT_EQ(r.kind, 'N');
            EXPECT_EQ(r.op, ntGate);
            EXPECT_EQ(r.id, 1);
        }
    EXPECT_TRUE(found);
}

TEST(OfflineLogicThreaded, AMaskChangeRepostsSoloAndHardMuteBeforeItsOwnRecord)
{
    OfflineMixer mixer;
    mixer.set("-stat/solosw/03", "ON");
    mixer.set("-prefs/dcamute", "ON");
    mixer.takeSeen();
    mixer.takeSent();
    mixer.set("ch/01/grp/mute", "%0100");
    const std::vector<sMSG> seen = mixer.takeSeen();
    Croot& t = mixer.tree();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].ptr, t.stat->solo);
    EXPECT_EQ(seen[0].op, ntStat);
    EXPECT_EQ(seen[1].ptr, t.prefs->hardmute);
    EXPECT_EQ(seen[1].op, ntPrefs);
    EXPECT_EQ(seen[2].ptr, t.ch[0]->grp->mute);
    EXPECT_EQ(seen[2].op, ntMix);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(seen[i].kind, 'N') << i;
    // The two refreshes are never handed to the link to send; the mask is.
    EXPECT_EQ(mixer.takeSent(), std::vector<Cparam*>{t.ch[0]->grp->mute});
    // Joining an active mute group does not mute.
    mixer.set("ch/02/mix/on", "ON");
    mixer.set("config/mute/1", "ON");
    mixer.set("ch/02/grp/mute", "%0001");
    EXPECT_EQ(textAt(t, "ch/02/mix/on"), "ON");
}

TEST(OfflineLogicThreaded, DetachedAndForeignNodesChangeNothing)
{
    OfflineMixer mixer;
    mixer.set("config/chlink/1-2", "ON");
    const std::string before = corvel::test::dumpOf(mixer.tree());

    // A free-standing config node built for strip 0 posts {'N', 6, 0}, as /ch/01/config would.
    Cchconfig detached(0);
    detached.color->setInt(9);
    detached.name->setString("Loose");
    // A strip of a tree that is not a mixer tree.
    Cnode other("/", ntRoot, 0);
    Cchannel* strip = other.addNode(new Cchannel("01", 0, ntChannel));
    other.createPath();
    strip->config->color->setInt(11);
    mixer.drain();

    EXPECT_EQ(corvel::test::dumpOf(mixer.tree()), before);
}

TEST(OfflineLogic, RecordsOtherThanChangesAreIgnored)
{
    ScopedMixerTree tree;
    tree->config->chlink[0]->setInt(1);
    tree->config->linkDyn->setInt(1);
    tree->ch[0]->gate->thr->setInt(50);
    sMSG r = makeMessageRecord('I', ntGate, 0, tree->ch[0]->gate->thr);
    logicprocessMessage(&r);
    r = makeMessageRecord('N', ntGate, 0, nullptr);
    logicprocessMessage(&r);
    logicprocessMessage(nullptr);
    EXPECT_EQ(tree->ch[1]->gate->thr->getInt(), 0);
    r = makeMessageRecord('N', ntGate, 0, tree->ch[0]->gate->thr);
    logicprocessMessage(&r);
    EXPECT_EQ(tree->ch[1]->gate->thr->getInt(), 50);
    // The copy's own record does not write back onto where its value came from.
    tree->ch[0]->gate->thr->setInt(60);
    r = makeMessageRecord('N', ntGate, 1, tree->ch[1]->gate->thr);
    logicprocessMessage(&r);
    EXPECT_EQ(tree->ch[0]->gate->thr->getInt(), 60);
}

TEST(OfflineLogicThreaded, TheEmptyHooksPostNothing)
{
    OfflineMixer mixer;
    Croot& t = mixer.tree();
    mixer.set("ch/01/grp/dca", "%0001");
    mixer.set("bus/1/eq/mode", "GEQ");
    mixer.takeSeen();
    mixer.set("dca/1/fader", "-10");
    mixer.set("bus/1/geq/1k", "+3");
    mixer.set("rtn/aux/preamp/rtnsw", "ON");
    const std::vector<sMSG> seen = mixer.takeSeen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].ptr, t.dca[0]->fader);
    EXPECT_EQ(seen[1].ptr, t.bus[0]->geq->band[17]);
    EXPECT_EQ(seen[2].ptr, t.rtn[0]->preamp->rtnsw);
}
} // namespace
