// The node engine on a small mixer-shaped tree: paths, lookup by relative path, notification records of the three
// header kinds, the hooks' order, and the two subtree copies.
#include "model/pfactory.h"
#include "record_sink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using corvel::test::makeRecord;
using corvel::test::RecordingSink;
using corvel::test::sameRecord;

const char* const onoff[] = {"OFF", "ON"};

// A section node that counts its hooks and remembers how many records were posted when they ran.
class CountingNode : public Cnode
{
public:
    CountingNode(const char* name, Tnodetype type, int id, RecordingSink* s) : Cnode(name, type, id), sink(s) {}
    void update() override { ++updates; }
    void update(int childId) override
    {
        lastChildId = childId;
        recordsAtUpdate = sink != nullptr ? static_cast<int>(sink->take().size()) : -1;
    }

    int updates = 0;
    int lastChildId = -1;
    int recordsAtUpdate = -1;
    RecordingSink* sink;
};

// Pointers into a small tree shaped like the mixer's: two channels with config, gate (and its side-chain filter)
// and mix, and the console's mute groups, link switches and link options.
struct FixtureTree
{
    std::unique_ptr<Cnode> root;
    Cnode* ch = nullptr;
    Cnode* ch01 = nullptr;
    Cnode* ch02 = nullptr;
    Cnode* ch05 = nullptr;
    Cnode* config = nullptr;
    CountingNode* gate01 = nullptr;
    Cparam* filterF05 = nullptr;
    Cparam* mute3 = nullptr;
    Cparam* chlink34 = nullptr;
    Cparam* linkcfg[4] = {};
};

Cnode* makeChannel(int strip, RecordingSink* sink, CountingNode** gateOut = nullptr)
{
    auto* c = new Cnode(strip + 1, "%02d", ntChannel, strip);
    Cnode* config = c->addNode(new Cnode("config", ntConfig, strip));
    config->addString("name", strip, 16, Tlink::nolink);
    config->addInt("color", strip, 0, 15);
    auto* gate = c->addNode(new CountingNode("gate", ntGate, strip, sink));
    gate->addEnum("on", strip, onoff);
    gate->addLin("thr", strip, -80.0f, 0.0f, 161, "%.1f", unitDb);
    gate->addEnum("keysrc", strip, onoff, Tlink::nolink);
    Cnode* filter = gate->addNode(new Cnode("filter", ntScfilter, strip));
    filter->enableParentNotification();
    filter->addLog("f", strip, 20.0f, 20000.0f, 201, "%k1f", unitHz);
    Cnode* mix = c->addNode(new Cnode("mix", ntMix, strip));
    mix->addEnum("on", strip, onoff);
    mix->addFader("fader", strip, 1024);
    if (gateOut != nullptr)
        *gateOut = gate;
    return c;
}

FixtureTree makeFixtureTree(RecordingSink* sink = nullptr)
{
    FixtureTree t;
    t.root = std::make_unique<Cnode>("/", ntRoot, 0);
    t.ch = t.root->addNode(new Cnode("ch", ntGroup, 0));
    for (int strip = 0; strip < 5; ++strip)
    {
        Cnode* c = t.ch->addNode(makeChannel(strip, sink, strip == 0 ? &t.gate01 : nullptr));
        if (strip == 0)
            t.ch01 = c;
        if (strip == 1)
            t.ch02 = c;
        if (strip == 4)
            t.ch05 = c;
    }
    t.config = t.root->addNode(new Cnode("config", ntGroup, 0));
    Cnode* mute = t.config->addNode(new Cnode("mute", ntMutegroup, 0));
    for (int g = 0; g < 4; ++g)
    {
        Cparam* m = mute->addEnum("", g, onoff);
        m->setNumberedName(g + 1, "%d");
        m->overrideNotification('N', ntMutegroup, static_cast<unsigned short>(g), m);
        if (g == 2)
            t.mute3 = m;
    }
    Cnode* chlink = t.config->addNode(new Cnode("chlink", ntLink, 0));
    const char* const pairs[] = {"1-2", "3-4"};
    for (int k = 0; k < 2; ++k)
    {
        Cparam* l = chlink->addEnum(pairs[k], 0, onoff);
        l->overrideNotification('N', ntLink, static_cast<unsigned short>(2 * k), l);
        if (k == 1)
            t.chlink34 = l;
    }
    Cnode* linkcfg = t.config->addNode(new Cnode("linkcfg", ntLinkcfg, 0));
    const char* const options[] = {"preamp", "eq", "dyn", "fdrmute"};
    for (int i = 0; i < 4; ++i)
        t.linkcfg[i] = linkcfg->addEnum(options[i], 0, onoff);
    Cnode* silent = t.config->addNode(new Cnode("silent", ntGroup, 0));
    silent->overrideNotification(0, 0, 0, nullptr);
    silent->addInt("x", 0, 0, 9);
    t.root->createPath();
    return t;
}

TEST(NodeTree, BuildsPathsFromTheNames)
{
    FixtureTree t = makeFixtureTree();
    EXPECT_STREQ(t.root->getPath(), "/");
    EXPECT_STREQ(t.ch01->getPath(), "/ch/01");
    t.filterF05 = static_cast<Cparam*>(t.ch05->locateChild("gate/filter/f"));
    ASSERT_NE(t.filterF05, nullptr);
    EXPECT_STREQ(t.filterF05->getPath(), "/ch/05/gate/filter/f");
    EXPECT_EQ(t.filterF05->getPathLen(), 20);
    EXPECT_STREQ(t.mute3->getPath(), "/config/mute/3");
    EXPECT_EQ(t.ch05->getId(), 4);
    EXPECT_EQ(t.ch05->getType(), ntChannel);
    EXPECT_EQ(t.filterF05->getType(), ntLog);
    EXPECT_TRUE(t.filterF05->isParam());
    EXPECT_FALSE(t.ch05->isParam());

    // A root that is not "/" gets a separator; a detached node has the empty path.
    Cnode local("local", ntLocal, 0);
    Cnode* chan = local.addNode(new Cnode("chan", ntLocal, 0));
    Cparam* sel = chan->addInt("selidx", 0, 0, 31);
    local.createPath();
    EXPECT_STREQ(sel->getPath(), "local/chan/selidx");
    Cnode detached("config", ntConfig, 0);
    EXPECT_STREQ(detached.getPath(), "");
    EXPECT_EQ(detached.getPathLen(), 0);
}

TEST(NodeTree, ChildListIsCircularThroughTheParent)
{
    FixtureTree t = makeFixtureTree();
    Cnode* config = t.ch01->firstChild();
    ASSERT_NE(config, nullptr);
    EXPECT_STREQ(config->getName(), "config");
    EXPECT_STREQ(config->nextSibling()->getName(), "gate");
    EXPECT_STREQ(config->nextSibling()->nextSibling()->getName(), "mix");
    EXPECT_EQ(config->nextSibling()->nextSibling()->nextSibling(), nullptr);
    EXPECT_EQ(config->getParent(), t.ch01);
    Cnode* name = config->firstChild();
    EXPECT_EQ(name->firstChild(), nullptr); // a parameter has no children

    // A parameter never takes a child, and a node belongs to one parent only.
    auto* stray = new Cnode("stray", ntGroup, 0);
    name->add(stray);
    EXPECT_EQ(stray->getParent(), nullptr);
    t.ch01->add(config);
    EXPECT_EQ(config->getParent(), t.ch01);
    EXPECT_STREQ(config->nextSibling()->getName(), "gate");
    delete stray;
}

TEST(NodeTree, LocatesChildrenByRelativePath)
{
    FixtureTree t = makeFixtureTree();
    Cnode* name01 = t.ch01->locateChild("config/name");
    const struct
    {
        Cnode* from;
        const char* path;
        Cnode* expected;
    } cases[] = {
        {t.root.get(), ".", nullptr},       {t.ch, "./config", t.config},         {t.root.get(), "", t.root.get()},
        {t.root.get(), "/", t.root.get()},  {t.root.get(), "ch/01/", t.ch01},     {t.root.get(), "ch//01", t.ch},
        {t.root.get(), "ch/1", nullptr},    {t.root.get(), "ch/01", t.ch01},      {t.ch01, "..", t.root.get()},
        {t.ch01, "../config", t.config},    {t.ch01, "config/name Kick", name01}, {t.ch01, "config/nam", nullptr},
        {t.ch01, "config/name/x", nullptr}, {t.root.get(), "CH/01", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.from->locateChild(c.path), c.expected) << c.from->getPath() << " + \"" << c.path << "\"";

    ASSERT_NE(name01, nullptr);
    EXPECT_STREQ(name01->getPath(), "/ch/01/config/name");
    EXPECT_EQ(t.root->locateChild("ch/015", 5), t.ch01); // the length bounds the text
    EXPECT_EQ(t.root->locateChild("ch/01", -3), t.root.get());
    EXPECT_EQ(t.root->locateChild(nullptr), nullptr);
}

TEST(NodeTree, PostsTheRecordOfTheNotifyingNode)
{
    RecordingSink sink;
    FixtureTree t = makeFixtureTree(&sink);
    auto* f05 = static_cast<Cparam*>(t.ch05->locateChild("gate/filter/f"));
    auto* color02 = static_cast<Cparam*>(t.ch02->locateChild("config/color"));
    auto* silentX = static_cast<Cparam*>(t.root->locateChild("config/silent/x"));
    sink.take();

    const struct
    {
        Cparam* param;
        sMSG expected;
    } cases[] = {
        {f05, makeRecord('N', ntGate, 4, f05)},               // the filter asks its parent
        {t.mute3, makeRecord('N', ntMutegroup, 2, t.mute3)},  // custom header
        {t.chlink34, makeRecord('N', ntLink, 2, t.chlink34)}, // custom header of a link switch
        {color02, makeRecord('N', ntConfig, 1, color02)},     // default header of the section
    };
    for (const auto& c : cases)
    {
        c.param->setInt(1);
        auto records = sink.take();
        ASSERT_EQ(records.size(), 1u) << c.param->getPath();
        EXPECT_TRUE(sameRecord(records[0], c.expected)) << c.param->getPath();

        c.param->notify(); // a refresh without a change posts the same record
        records = sink.take();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_TRUE(sameRecord(records[0], c.expected));
    }

    // A custom header of kind 0 posts nothing; notify() on a node that is not a parameter does nothing.
    silentX->setInt(3);
    EXPECT_EQ(silentX->getInt(), 3);
    t.ch01->notify();
    EXPECT_TRUE(sink.take().empty());

    // The OSC form of a parameter asks for the 'I' kind; a custom 'N' header follows it.
    sMSG r;
    ASSERT_TRUE(f05->buildChangeRecord(f05, 'I', r));
    EXPECT_TRUE(sameRecord(r, makeRecord('I', ntGate, 4, f05)));
    ASSERT_TRUE(t.mute3->buildChangeRecord(t.mute3, 'I', r));
    EXPECT_TRUE(sameRecord(r, makeRecord('I', ntMutegroup, 2, t.mute3)));
}

TEST(NodeTree, HooksRunBeforeTheRecordAndWithoutAQueue)
{
    RecordingSink sink;
    FixtureTree t = makeFixtureTree(&sink);
    auto* thr = static_cast<Cparam*>(t.gate01->locateChild("thr"));
    auto* fader = static_cast<Cparam*>(t.ch01->locateChild("mix/fader"));
    sink.take();

    thr->setInt(10);
    EXPECT_EQ(t.gate01->updates, 1);
    EXPECT_EQ(t.gate01->lastChildId, 0);
    EXPECT_EQ(t.gate01->recordsAtUpdate, 0);
    EXPECT_EQ(sink.take().size(), 1u);

    setRecordSink(nullptr);
    thr->setInt(20);
    fader->setInt(512);
    EXPECT_EQ(thr->getInt(), 20);
    EXPECT_EQ(fader->getInt(), 512);
    EXPECT_EQ(t.gate01->updates, 2);
    setRecordSink(&sink);
    EXPECT_TRUE(sink.take().empty());
}

TEST(NodeTree, LongPathsAndDetachedNodesAreHarmless)
{
    // A path of 64 characters or more is a schema fault: asserted in debug builds, built in full otherwise.
    Cnode top("/", ntRoot, 0);
    const std::string longName(70, 'a');
    Cparam* p = top.addInt(longName.c_str(), 0, 0, 1);
    top.createPath();
    EXPECT_EQ(p->getPathLen(), 71);
    EXPECT_EQ(std::string(p->getPath()), "/" + longName);

    // A never-attached node notifies like any other and posts its own record.
    RecordingSink sink;
    Cnode scratch("config", ntConfig, 16);
    Cparam* c = scratch.addInt("color", 16, 0, 15);
    c->setInt(2);
    auto records = sink.take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(sameRecord(records[0], makeRecord('N', ntConfig, 16, c)));

    // A parameter with no notifying ancestor posts nothing.
    Cparam lone("lone", 0, 0, 5);
    lone.setInt(3);
    EXPECT_TRUE(sink.take().empty());
}

TEST(NodeTree, CopiesSameShapedSubtreesThroughTheSetters)
{
    RecordingSink sink;
    FixtureTree t = makeFixtureTree(&sink);
    static_cast<Cparam*>(t.ch01->locateChild("config/name"))->setString("Kick");
    static_cast<Cparam*>(t.ch01->locateChild("config/color"))->setInt(5);
    static_cast<Cparam*>(t.ch01->locateChild("gate/filter/f"))->setInt(150);
    static_cast<Cparam*>(t.ch01->locateChild("mix/fader"))->setInt(700);
    sink.take();

    t.ch02->copy(t.ch01);
    EXPECT_STREQ(static_cast<Cparam*>(t.ch02->locateChild("config/name"))->getStringRef(), "Kick");
    EXPECT_EQ(static_cast<Cparam*>(t.ch02->locateChild("config/color"))->getInt(), 5);
    EXPECT_EQ(static_cast<Cparam*>(t.ch02->locateChild("gate/filter/f"))->getInt(), 150);
    EXPECT_EQ(static_cast<Cparam*>(t.ch02->locateChild("mix/fader"))->getInt(), 700);
    EXPECT_FALSE(sink.take().empty());

    // A string takes the table text of an enumeration; lists of unequal length stop at the shorter.
    Cnode a("a", ntLocal, 0), b("b", ntLocal, 0);
    Cparam* text = a.addString("t", 0, 8);
    Cparam* extra = a.addInt("n", 0, 0, 9);
    Cparam* sw = b.addEnum("sw", 0, onoff);
    sw->setInt(1);
    a.copy(&b);
    EXPECT_STREQ(text->getStringRef(), "ON");
    EXPECT_FALSE(extra->isValid());
}

TEST(NodeTree, LinkCopyFollowsTheLinkOptions)
{
    FixtureTree t = makeFixtureTree();
    auto param = [](Cnode* strip, const char* path) { return static_cast<Cparam*>(strip->locateChild(path)); };
    param(t.ch01, "config/name")->setString("Left");
    param(t.ch01, "config/color")->setInt(7);
    param(t.ch01, "gate/thr")->setInt(40);
    param(t.ch01, "gate/keysrc")->setInt(1);
    param(t.ch01, "gate/filter/f")->setInt(99);
    param(t.ch01, "mix/fader")->setInt(800);

    // Every option off: only sections without an option (the config colour) are copied; no-link never is.
    t.ch02->copyLinkCh(t.ch01);
    EXPECT_EQ(param(t.ch02, "config/color")->getInt(), 7);
    EXPECT_STREQ(param(t.ch02, "config/name")->getStringRef(), "");
    EXPECT_EQ(param(t.ch02, "gate/thr")->getInt(), 0);
    EXPECT_EQ(param(t.ch02, "mix/fader")->getInt(), 0);
    EXPECT_EQ(param(t.ch02, "gate/filter/f")->getInt(), 99); // the filter node is no linkable section: always

    t.linkcfg[2]->setInt(1); // dyn: gate, dynamics and insert
    t.ch02->copyLinkCh(t.ch01);
    EXPECT_EQ(param(t.ch02, "gate/thr")->getInt(), 40);
    EXPECT_EQ(param(t.ch02, "gate/keysrc")->getInt(), 0);
    EXPECT_EQ(param(t.ch02, "mix/fader")->getInt(), 0);

    t.linkcfg[3]->setInt(1); // fdrmute: mix and group
    t.ch02->copyLinkCh(t.ch01);
    EXPECT_EQ(param(t.ch02, "mix/fader")->getInt(), 800);
}
} // namespace
