// The status, snapshot, action and local-preference branches on a root of their own: names and ids that pages and
// files rely on, the solo-switch mapping of the strips, the start values and the ranges that clamp.
#include "model/pfactory_localprefs.h"
#include "model/pfactory_status.h"
#include "record_sink.h"
#include "schema_dump.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A root holding the four branches, with paths built, and pointers to them.
struct StatusTree
{
    // Owns the tree. The four raw pointers below point into it, so they are good only as long as
    // this root lives. Returning the struct by value moves just the owner, and the heap nodes keep
    // their addresses.
    std::unique_ptr<Cnode> root;
    Cstate* stat = nullptr;
    Csnapshot* snap = nullptr;
    Caction* action = nullptr;
    Clocalprefs* localprefs = nullptr;
};

StatusTree makeStatusTree()
{
    StatusTree t;
    t.root = std::make_unique<Cnode>("/", ntRoot, 0);
    t.stat = t.root->addNode(new Cstate());
    t.snap = t.root->addNode(new Csnapshot());
    t.action = t.root->addNode(new Caction());
    t.localprefs = t.root->addNode(new Clocalprefs());
    // Runs after the last addNode so that the paths cover all four branches. The tests compare
    // getPath() with full paths such as "/-stat/solosw/01".
    t.root->createPath();
    return t;
}

// Gives null both for a path that leads nowhere and for a node that is no parameter. The isParam()
// test has to come before the cast, since locateChild() also returns plain nodes such as
// "-stat/usb/200".
Cparam* paramAt(Cnode* root, const char* path)
{
    Cnode* n = root->locateChild(path);
    return n != nullptr && n->isParam() ? static_cast<Cparam*>(n) : nullptr;
}

std::string text(const Cparam* p)
{
    // Zeroed in full, so the returned string ends at a NUL even if getString() were to write
    // nothing.
    char buffer[300] = {};
    p->getString(buffer);
    return buffer;
}

// The checked-in dumps pin every node: name, order, type code, id, law, range, format, unit, start value.
TEST(StatusBranches, GoldenDumps)
{
    StatusTree t = makeStatusTree();
    EXPECT_TRUE(corvel::test::matchesGolden(*t.stat, "stat"));
    EXPECT_TRUE(corvel::test::matchesGolden(*t.snap, "snap"));
    EXPECT_TRUE(corvel::test::matchesGolden(*t.action, "action"));
    EXPECT_TRUE(corvel::test::matchesGolden(*t.localprefs, "localprefs"));
}

TEST(StatusBranches, NamesIdsAndPathsThatPagesAndFilesRelyOn)
{
    StatusTree t = makeStatusTree();
    // Names count from 1 and are padded with zeros, while the ids of numbered entries count from
    // 0: "54" has id 53, "usb/200" has id 199. The paths here lack the leading slash that
    // getPath() puts in front.
    struct Case
    {
        const char* path;
        int id;
    } cases[] = {
        {"-stat/solosw/01", 0},
        {"-stat/solosw/54", 53},
        {"-stat/usb/001/name", 0},
        {"-stat/usb/200", 199},
        {"-stat/networks/10/ssid", 0},
        {"-stat/usbmounted", 1},
        {"-stat/tape/file", 1},
        {"-stat/tape/rtime", 2},
        {"-snap/name", 999},
        {"-snap/delete", 4},
        {"-snap/64", 63},
        {"-snap/01/scope", 2},
        {"-action/setclock", 1},
        {"-localprefs/windows", 16},
        {"-localprefs/windows/fx3", 12},
        {"-localprefs/dcaspill/count", 2},
        {"-localprefs/autoconnect/autoconnect", 0},
    };
    for (const Case& c : cases)
    {
        Cnode* n = t.root->locateChild(c.path);
        // An assertion that ends the test, because the next lines dereference the node.
        ASSERT_NE(n, nullptr) << c.path;
        EXPECT_EQ(n->getId(), c.id) << c.path;
        EXPECT_EQ(std::string(n->getPath()), std::string("/") + c.path);
    }
    // The first four lie one past the last entry of their list. "-stat/usb/1" fails for another
    // reason: the entry is named "001", and the name is compared as text, not as a number.
    for (const char* missing : {"-stat/solosw/55", "-stat/usb/201", "-stat/networks/11", "-snap/65", "-stat/usb/1"})
        EXPECT_EQ(t.root->locateChild(missing), nullptr) << missing;

    // The fields are the nodes the paths name.
    EXPECT_EQ(paramAt(t.root.get(), "-snap/delete"), t.snap->del);
    EXPECT_EQ(paramAt(t.root.get(), "-stat/usb/path"), t.stat->usbPath);
    // Compared as a node and not through paramAt(): a USB entry has children of its own, such as
    // "name", so paramAt() would give null for it.
    EXPECT_EQ(t.root->locateChild("-stat/usb/200"), t.stat->usbEntry[199]);
    EXPECT_EQ(paramAt(t.root.get(), "-localprefs/mixername/ipname"), t.localprefs->ipname);
    EXPECT_EQ(paramAt(t.root.get(), "-localprefs/windows/dcaspill/state"), t.localprefs->window[15]->state);
}

TEST(StatusBranches, SoloSwitchOfEveryStripKind)
{
    StatusTree t = makeStatusTree();
    // Strips 0 to 20 use the switch numbered strip + 1, and strips 21 to 35 the switch numbered
    // strip + 19: 20 gives "21", but 21 gives "40" and 35 gives "54". The rows sit on both sides
    // of each change of strip kind, and the last two lie just outside the range.
    struct Case
    {
        int strip;
        const char* name; // null: no switch
    } cases[] = {{0, "01"},  {15, "16"}, {16, "17"}, {20, "21"}, {21, "40"},    {26, "45"},
                 {27, "46"}, {31, "50"}, {32, "51"}, {35, "54"}, {36, nullptr}, {-1, nullptr}};
    for (const Case& c : cases)
    {
        Cparam* sw = t.stat->soloSwitchOf(c.strip);
        if (c.name == nullptr)
            EXPECT_EQ(sw, nullptr) << c.strip;
        else
        {
            ASSERT_NE(sw, nullptr) << c.strip;
            EXPECT_STREQ(sw->getName(), c.name) << c.strip;
        }
    }
}

TEST(StatusBranches, StartValues)
{
    StatusTree t = makeStatusTree();
    // Has to exist before setInt() below, so that a record posted by that call would be caught.
    corvel::test::RecordingSink sink;

    // The solo switches start valid: the mixer's first "OFF" changes nothing and posts nothing.
    for (Cparam* sw : t.stat->solosw)
        EXPECT_TRUE(sw->isValid() && sw->getInt() == 0);
    // Writes the value the switch already has. Were the switch still invalid, the first write
    // could count as a change even though 0 equals 0.
    t.stat->solosw[3]->setInt(0);
    EXPECT_TRUE(sink.take().empty());

    EXPECT_EQ(t.stat->tape->rtime->getInt(), -1000);
    EXPECT_EQ(t.stat->tape->etime->getInt(), 0);
    EXPECT_EQ(t.stat->tape->rtime->getUnit(), unitS);
    EXPECT_EQ(t.stat->tape->etime->getUnit(), unitS);
    EXPECT_EQ(text(t.stat->networks[0]->flags), "%000");
    // The flags are a three-digit mask in base 2 behind a percent sign: 5 is 4 + 1, hence "%101".
    t.stat->networks[0]->flags->setInt(5);
    EXPECT_EQ(text(t.stat->networks[0]->flags), "%101");

    // The current snapshot cannot go below 1; the triggers are idle at 0.
    EXPECT_EQ(t.snap->index->getInt(), 1);
    // Out-of-range positions are clamped, not refused: 0 becomes 1 and 99 becomes 64, the number
    // of snapshot entries in the branch.
    t.snap->index->setInt(0);
    EXPECT_EQ(t.snap->index->getInt(), 1);
    t.snap->index->setInt(99);
    EXPECT_EQ(t.snap->index->getInt(), 64);
    EXPECT_EQ(t.snap->load->getInt(), 0);

    Clocalprefs* lp = t.localprefs;
    EXPECT_EQ(text(lp->busnames), "ON");
    EXPECT_EQ(text(lp->sendslink), "ON");
    // One position is 0.0001 and position 0 is 0.5, so 5000 stands for 0.5 + 0.5 = 1.000.
    EXPECT_EQ(lp->guiscale->getInt(), 5000);
    EXPECT_EQ(text(lp->guiscale), "1.000");
    for (Cuserchannels* layer : lp->userlayer)
        EXPECT_EQ(text(layer->showmix), "ON");
    // The window state is valid from the start although its text is empty, so an empty text must
    // not be taken for a value that has yet to arrive.
    for (Cwindowstate* w : lp->window)
        EXPECT_TRUE(w->state->isValid() && text(w->state).empty() && w->actpage->getInt() == 0);
    for (Cparam* p : {lp->xmodel, lp->fdrfine, lp->confirm[0], lp->confirm[2], lp->winontop[9], lp->activedca,
                      lp->syncdir, lp->autoconnect, lp->userlayer[1]->count, lp->userlayer[2]->channel[39]})
        EXPECT_EQ(p->getInt(), 0) << p->getPath();
}

TEST(StatusBranches, GuiScaleSteps)
{
    StatusTree t = makeStatusTree();
    Cparam* scale = t.localprefs->guiscale;
    // (1.3510638 - 0.5) / 0.0001 is 8510.638, which rounds to position 8511. That position is
    // 1.3511 and shows as "1.351", so the display has one decimal fewer than the step.
    scale->setFloat(1.3510638f);
    EXPECT_EQ(scale->getInt(), 8511);
    EXPECT_EQ(text(scale), "1.351");
    EXPECT_TRUE(scale->setString("2.0"));
    EXPECT_EQ(scale->getInt(), 15000);
    // Floats outside 0.5 to 3.0 are clamped to the nearer end, as positions are.
    scale->setFloat(0.1f);
    EXPECT_EQ(text(scale), "0.500");
    scale->setFloat(9.0f);
    EXPECT_EQ(text(scale), "3.000");
}

// The child order is the order of the values on the state file's line for the branch.
TEST(StatusBranches, LocalPreferenceValueOrder)
{
    StatusTree t = makeStatusTree();
    std::vector<std::string> names;
    std::vector<Cparam*> params;
    // Looks at direct children only. Child nodes such as "windows" and "autoconnect" are skipped,
    // as their values do not belong to this line.
    for (Cnode* c = t.localprefs->firstChild(); c != nullptr; c = c->nextSibling())
        if (c->isParam())
        {
            names.emplace_back(c->getName());
            params.push_back(static_cast<Cparam*>(c));
        }
    // Several names repeat, and "autosel" and "confirm" alternate. Values on the line are told
    // apart by place alone, so inserting or moving a child shifts the meaning of the values after
    // it.
    const std::vector<std::string> expected = {
        "xmodel",   "guiscale", "sendslink", "fdrfine",     "winrestore",    "rtacompact", "reccompact", "snapcompact",
        "winontop", "winontop", "winontop",  "winontop",    "winontop",      "winontop",   "winontop",   "winontop",
        "winontop", "winontop", "autosel",   "confirm",     "autosel",       "confirm",    "autosel",    "confirm",
        "updrate",  "updrate",  "busnames",  "invertmutes", "mousewheeloff", "activedca",  "newdcacolor"};
    EXPECT_EQ(names, expected);
    // Ends the test on a wrong count, since the lines below index the vector up to 25.
    ASSERT_EQ(params.size(), 31u);
    Clocalprefs* lp = t.localprefs;
    // The name list cannot tell one "confirm" from another, so these checks tie places to fields:
    // autosel[i] sits at 18 + 2 * i and confirm[i] right after it.
    EXPECT_EQ(params[19], lp->confirm[0]) << "\"General\" is the 20th value";
    EXPECT_EQ(params[23], lp->confirm[2]) << "\"Snapshot/Preset Load\" is the 24th value";
    EXPECT_EQ(params[18], lp->autosel[0]);
    EXPECT_EQ(params[22], lp->autosel[2]);
    EXPECT_EQ(params[8], lp->winontop[0]);
    EXPECT_EQ(params[25], lp->updrate[1]);

    // The link refuses received values below the branch by its type code.
    for (const char* inside : {"-localprefs", "-localprefs/guiscale", "-localprefs/windows/fx3/state",
                               "-localprefs/autoconnect/autoconnect"})
        EXPECT_TRUE(isInLocalprefs(t.root->locateChild(inside))) << inside;
    for (const char* outside : {"-snap/01/name", "-stat/solo", "-action"})
        EXPECT_FALSE(isInLocalprefs(t.root->locateChild(outside))) << outside;
    // The root lies above the branch and so is not in it. Null is a permitted argument and gives
    // false, which lets the result of a failed locateChild() be passed straight in.
    EXPECT_FALSE(isInLocalprefs(t.root.get()));
    EXPECT_FALSE(isInLocalprefs(nullptr));

    // Only the first of several same-named children is reachable by path.
    EXPECT_EQ(paramAt(t.root.get(), "-localprefs/winontop"), lp->winontop[0]);
    EXPECT_EQ(paramAt(t.root.get(), "-localprefs/user2/channel"), lp->userlayer[1]->channel[0]);
}
} // namespace
