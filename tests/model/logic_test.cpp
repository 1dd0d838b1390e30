// The offline mixer logic, driven through the application queue with the link offline: each scenario sets values one
// at a time, lets the queue thread run the couplings until nothing more changes, and checks the values then. Also
// the order of the records the mask hook posts, a copy's record, a detached node, and the change hooks.
#include "model/logic.h"

#include "fresh_root.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace
{
using corvel::test::paramAt;
using corvel::test::ScopedMixerTree;
using corvel::test::ScopedModel;
using corvel::test::textAt;

// The queue's view of the link: always offline, sends nothing (it notes what the link would be asked to send), and
// hands every posted record to the offline logic, first to `beforeLogic` when a test set it (there a test makes a
// user's edit land just before the logic handles a record). A tick record serves as a marker for draining; `idle`
// counts the records after which the queue held nothing more.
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
        std::function<void(const sMSG&)> landing;
        {
            std::lock_guard<std::mutex> guard(lock);
            landing = beforeLogic;
        }
        if (landing)
            landing(record);
        ::logicprocessMessage(&record);
        const bool nothingLeft = queue != nullptr && queue->getNumUnread() == 0;
        std::lock_guard<std::mutex> guard(lock);
        seen.push_back(record);
        ++handled;
        if (nothingLeft)
        {
            ++idle;
            changed.notify_all();
        }
    }

    std::mutex lock;
    std::condition_variable changed;
    std::vector<sMSG> seen;
    std::vector<Cparam*> sent;
    std::function<void(const sMSG&)> beforeLogic; // runs on the queue thread
    const CmessageQueue* queue = nullptr;
    int handled = 0;
    int idle = 0;
    int ticks = 0;
};

// A fresh mixer tree with a running queue whose link is offline.
class OfflineMixer
{
public:
    explicit OfflineMixer(int model = 1) : modelIndex(model), queue(nullptr, 20480, 16)
    {
        hooks.queue = &queue;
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

    // Sets a parameter by its path and text, from this thread while nothing else is queued; when that changed it,
    // waits until the queue holds nothing more after its couplings. Returns whether it changed. Unlike drain, this
    // queues nothing of its own among the couplings, so the records (and the duplicates dropped) are always the same.
    bool change(const char* path, const char* text)
    {
        Cparam* p = paramAt(*mixer, path);
        EXPECT_NE(p, nullptr) << path;
        if (p == nullptr)
            return false;
        // Whether the edit stored a value shows in the stamp: the couplings that start at once may even put the old
        // value back before the position could be compared.
        const uint64_t before = p->getStamp();
        int idle = 0;
        {
            std::lock_guard<std::mutex> guard(hooks.lock);
            idle = hooks.idle;
        }
        EXPECT_TRUE(p->setString(text)) << path << " " << text;
        if (p->getStamp() == before)
            return false;
        std::unique_lock<std::mutex> guard(hooks.lock);
        EXPECT_TRUE(hooks.changed.wait_for(guard, std::chrono::seconds(30), [&] { return hooks.idle > idle; }));
        return true;
    }

    // Runs `landing` on the queue thread before the logic handles each record, until cleared with an empty function.
    void setBeforeLogic(std::function<void(const sMSG&)> landing)
    {
        std::lock_guard<std::mutex> guard(hooks.lock);
        hooks.beforeLogic = std::move(landing);
    }

    // The number of records the logic has handled.
    int handled()
    {
        std::lock_guard<std::mutex> guard(hooks.lock);
        return hooks.handled;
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

// One edit of a race: a parameter set by its text, landing `gap` records after the previous edit.
struct sEdit
{
    const char* path;
    const char* text;
    int gap = 0;
};

// Makes the edits one after another as a user racing the couplings would: the first at once; each further one on the
// queue thread just before the logic handles the record `gap` records after the previous edit was made (0: the next
// record), or at once when the couplings run out before that. Returns when the couplings of the last edit ran out,
// with, for each edit, whether it changed its parameter when it was made (an edit to the value a parameter holds
// already is no change, and posts nothing).
std::vector<bool> race(OfflineMixer& mixer, const std::vector<sEdit>& edits)
{
    struct sState
    {
        size_t next = 0; // the next edit to make
        int since = 0;   // records handled since the previous edit
        std::vector<int> changed;
    };
    auto state = std::make_shared<sState>();
    state->changed.assign(edits.size(), 0);
    mixer.setBeforeLogic(
        [state, &edits, &mixer](const sMSG&)
        {
            while (state->next < edits.size() && state->since == edits[state->next].gap)
            {
                const size_t k = state->next++;
                Cparam* p = paramAt(mixer.tree(), edits[k].path);
                ASSERT_NE(p, nullptr) << edits[k].path;
                const int before = p->getInt();
                ASSERT_TRUE(p->setString(edits[k].text)) << edits[k].path << " " << edits[k].text;
                state->changed[k] = p->getInt() != before;
                state->since = 0;
            }
            ++state->since;
        });
    // The first edit, and each one the couplings ran out before, is made here on the idle queue: the queue thread
    // touches the state only while it handles records, and it has reported that nothing was left.
    while (state->next < edits.size())
    {
        const size_t k = state->next++;
        state->since = 0;
        state->changed[k] = mixer.change(edits[k].path, edits[k].text);
    }
    mixer.setBeforeLogic({});
    return std::vector<bool>(state->changed.begin(), state->changed.end());
}

// The same edits as a user who waits for the couplings of each.
void oneByOne(OfflineMixer& mixer, const std::vector<sEdit>& edits)
{
    for (const sEdit& e : edits)
        mixer.change(e.path, e.text);
}

std::vector<std::string> textsOf(OfflineMixer& mixer, const std::vector<std::string>& paths)
{
    std::vector<std::string> out;
    for (const std::string& path : paths)
        out.push_back(path + " " + textAt(mixer.tree(), path.c_str()));
    return out;
}

struct sRace
{
    const char* name;
    std::vector<sSet> setup;          // made one by one before the race
    std::vector<sSet> edits;          // the first edit, then the one that lands in its couplings
    std::vector<sSet> expect;         // value texts afterwards, wherever the second edit landed
    std::vector<std::string> compare; // these end as after the same edits one by one
};

// The second edit lands before each record in turn of the first edit's couplings (the partner's records among them),
// and once after them.
TEST(OfflineLogicThreaded, AnEditLandingAnywhereInTheCouplingsOfAnotherEndsAsIfMadeAfterThem)
{
    const std::vector<std::string> square = {"ch/05/mix/01/level", "ch/05/mix/02/level", "ch/06/mix/01/level",
                                             "ch/06/mix/02/level", "ch/05/mix/01/tap",   "ch/05/mix/02/tap",
                                             "ch/06/mix/01/tap",   "ch/06/mix/02/tap"};
    const sRace races[] = {
        {"only bus 1-2 linked: the tap of send 02 of ch 5, then its level",
         {{"config/buslink/1-2", "ON"}, {"ch/05/mix/01/level", "-30"}},
         {{"ch/05/mix/02/tap", "PRE"}, {"ch/05/mix/02/level", "+5"}},
         {{"ch/05/mix/01/level", " +5.0"},
          {"ch/05/mix/02/level", " +5.0"},
          {"ch/05/mix/01/tap", "PRE"},
          {"ch/05/mix/02/tap", "PRE"}},
         square},
        {"ch 5-6 and bus 1-2 linked: a drag of send 02 of ch 6",
         {{"config/chlink/5-6", "ON"}, {"config/buslink/1-2", "ON"}},
         {{"ch/06/mix/02/level", "-30"}, {"ch/06/mix/02/level", "+5"}},
         {{"ch/05/mix/01/level", " +5.0"},
          {"ch/05/mix/02/level", " +5.0"},
          {"ch/06/mix/01/level", " +5.0"},
          {"ch/06/mix/02/level", " +5.0"}},
         square},
        {"ch 5-6 and bus 1-2 linked: the level of send 01 of ch 5, then the tap of send 02 of ch 6",
         {{"config/chlink/5-6", "ON"}, {"config/buslink/1-2", "ON"}},
         {{"ch/05/mix/01/level", "-10"}, {"ch/06/mix/02/tap", "POST"}},
         {{"ch/05/mix/01/level", "-10.0"},
          {"ch/06/mix/02/level", "-10.0"},
          {"ch/05/mix/01/tap", "POST"},
          {"ch/06/mix/02/tap", "POST"}},
         square},
        {"a pan set while the link switch's record waits",
         {},
         {{"config/chlink/1-2", "ON"}, {"ch/02/mix/pan", "-30"}},
         {{"ch/01/mix/pan", "-100"}, {"ch/02/mix/pan", "-30"}},
         {"ch/01/mix/pan", "ch/02/mix/pan", "ch/01/mix/01/pan", "ch/02/mix/01/pan"}},
    };

    for (const sRace& r : races)
    {
        SCOPED_TRACE(r.name);
        std::vector<sEdit> edits;
        for (const sSet& e : r.edits)
            edits.push_back({e.path, e.text, 0});
        std::vector<std::string> expected;
        int couplings = 0;
        {
            OfflineMixer mixer;
            for (const sSet& step : r.setup)
                mixer.change(step.path, step.text);
            const int before = mixer.handled();
            mixer.change(edits[0].path, edits[0].text);
            couplings = mixer.handled() - before;
            mixer.change(edits[1].path, edits[1].text);
            expected = textsOf(mixer, r.compare);
        }
        ASSERT_GT(couplings, 1);
        for (int gap = 0; gap <= couplings; ++gap)
        {
            SCOPED_TRACE("landing before record " + std::to_string(gap));
            OfflineMixer mixer;
            for (const sSet& step : r.setup)
                mixer.change(step.path, step.text);
            edits[1].gap = gap;
            EXPECT_EQ(race(mixer, edits), (std::vector<bool>{true, true}));
            for (const sSet& e : r.expect)
                EXPECT_EQ(textAt(mixer.tree(), e.path), e.text) << e.path;
            EXPECT_EQ(textsOf(mixer, r.compare), expected);
        }
    }
}

// Random edits of the sends of a linked channel pair to a linked bus pair, each landing at a random record of the
// couplings still running, end where the same edits end one by one. An edit that found its value in place changed
// nothing and is left out of the edits made one by one.
TEST(OfflineLogicThreaded, RandomEditsRacingTheCouplingsEndAsIfMadeOneByOne)
{
    const char* const fields[] = {"level", "tap", "grpon"};
    const char* const values[3][4] = {
        {"-30", "-10", "+5", "-90"}, {"PRE", "POST", "PREEQ", "GRP"}, {"ON", "OFF", "ON", "OFF"}};
    std::vector<std::string> all; // the three fields in turn, so entry k is a field k % 3
    for (const char* strip : {"ch/05", "ch/06"})
        for (const char* send : {"01", "02"})
            for (const char* field : fields)
                all.push_back(std::string(strip) + "/mix/" + send + "/" + field);

    OfflineMixer mixer;
    mixer.set("config/chlink/5-6", "ON");
    mixer.set("config/buslink/1-2", "ON");
    std::mt19937 random(20240611u);
    for (int scenario = 0; scenario < 400; ++scenario)
    {
        std::vector<std::string> paths; // keeps the texts of the edits alive
        std::vector<sEdit> edits;
        const int count = 2 + static_cast<int>(random() % 7);
        for (int k = 0; k < count; ++k)
        {
            const int param = static_cast<int>(random() % all.size());
            paths.push_back(all[static_cast<size_t>(param)]);
            edits.push_back({nullptr, values[param % 3][random() % 4], static_cast<int>(random() % 12)});
        }
        for (size_t k = 0; k < edits.size(); ++k)
            edits[k].path = paths[k].c_str();
        std::string trace = "scenario " + std::to_string(scenario) + ":";
        for (const sEdit& e : edits)
            trace += std::string(" ") + e.path + "=" + e.text + " after " + std::to_string(e.gap);
        SCOPED_TRACE(trace);

        // Both runs start from the same values: send 01 of ch 5 is set, and its couplings reach the other three.
        auto start = [&]
        {
            mixer.change("ch/05/mix/01/level", "-60");
            mixer.change("ch/05/mix/01/tap", "POST");
            mixer.change("ch/05/mix/01/grpon", "OFF");
        };
        start();
        const std::vector<bool> changed = race(mixer, edits);
        const std::vector<std::string> raced = textsOf(mixer, all);
        std::vector<sEdit> made;
        for (size_t k = 0; k < edits.size(); ++k)
            if (changed[k])
                made.push_back(edits[k]);
        start();
        oneByOne(mixer, made);
        ASSERT_EQ(raced, textsOf(mixer, all));
    }
}

// The user drags a send of a linked channel pair to a linked bus pair against the real queue thread, the steps of a
// drag microseconds apart: once the couplings ran out, the four sends hold the drag's last position.
TEST(OfflineLogicThreaded, DragsAgainstTheQueueThreadLeaveTheFourSendsAtTheirLastPosition)
{
    OfflineMixer mixer;
    mixer.set("config/chlink/5-6", "ON");
    mixer.set("config/buslink/1-2", "ON");
    Croot& t = mixer.tree();
    Cparam* dragged = t.ch[5]->mix->send[1]->level;
    Cparam* const sends[] = {t.ch[4]->mix->send[0]->level, t.ch[4]->mix->send[1]->level, t.ch[5]->mix->send[0]->level,
                             dragged};
    for (int drag = 0; drag < 1000; ++drag)
    {
        const int from = drag % 2 == 0 ? 60 : 120, to = 180 - from, step = from < to ? 10 : -10;
        const auto apart = std::chrono::microseconds(drag % 11);
        for (int position = from; position != to + step; position += step)
        {
            dragged->setInt(position);
            const auto until = std::chrono::steady_clock::now() + apart;
            while (std::chrono::steady_clock::now() < until)
            {
            }
        }
        mixer.drain();
        for (const Cparam* send : sends)
            ASSERT_EQ(send->getInt(), to) << "drag " << drag << ", " << send->getPath();
        mixer.takeSeen();
    }
}
} // namespace
