// The parameter text format: the writer's lines and cut paths, write -> read of a fixture subtree, the reader's line
// rules on real strips (partial apply, current node, base paths, quotes, backslashes, long lines), the loaders,
// short buffers, the 512-byte line bound over the complete trees, and the confinement of outside text.
#include "model/pfactory.h"
#include "model/pfactory_fx.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "record_sink.h"
#include "scratch_mixer.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const char* const onoff[] = {"OFF", "ON"};

// A small tree with one parameter of each law, a child section, and a "-" branch that is never written.
struct TextTree
{
    TextTree()
    {
        sec = root->addNode(new Cnode("sec", ntConfig, 0));
        on = sec->addEnum("on", 0, onoff);
        thr = sec->addLin("thr", 0, -80.0f, 0.0f, 161, "%.1f", unitDb);
        name = sec->addString("name", 0, 16);
        f = sec->addLog("f", 0, 20.0f, 20000.0f, 201, "%k1f", unitHz);
        fader = sec->addFader("fader", 0, 1024);
        level = sec->addLevel("level", 0, 161);
        count = sec->addInt("count", 0, -10, 100);
        Cnode* sub = sec->addNode(new Cnode("sub", ntGate, 0));
        a = sub->addInt("a", 0, 0, 15);
        b = sub->addEnum("b", 0, onoff);
        Cnode* hidden = sec->addNode(new Cnode("-hid", ntPrefs, 0));
        z = hidden->addInt("z", 0, 0, 9);
        root->createPath();
    }

    std::unique_ptr<Cnode> root = std::make_unique<Cnode>("/", ntRoot, 0);
    Cnode* sec;
    Cparam *on, *thr, *name, *f, *fader, *level, *count, *a, *b, *z;
};

std::string written(const Cnode* n, int b, int size = 200000, bool* complete = nullptr)
{
    std::vector<char> buffer(static_cast<size_t>(size));
    const int length = n->getAllParams(buffer.data(), 0, b, size, complete);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

bool load(Cnode* base, const std::string& text, Ttextsource source = Ttextsource::program)
{
    return base->loadFromRcFile(text.data(), static_cast<int>(text.size()), source);
}

bool line(Cnode* base, const char* text, Ttextsource source = Ttextsource::program)
{
    Cnode* current = base;
    return base->processLine(text, &current, source);
}

bool writeBytes(const juce::File& file, const std::string& bytes)
{
    return file.replaceWithData(bytes.data(), bytes.size());
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

TEST(TextFormat, WriterLinesAndCutPaths)
{
    TextTree t;
    t.on->setString("ON");
    t.thr->setString("-40");
    t.name->setString("Lead Vox");
    t.f->setString("1k00");
    t.count->setInt(-3);
    t.a->setInt(7);
    t.z->setInt(5);

    EXPECT_EQ(written(t.root.get(), 1), "sec ON -40.0 \"Lead Vox\" 990.9   -oo   -oo -3\n"
                                        "sec/sub 7 OFF\n");
    EXPECT_EQ(written(t.sec, 0), "/sec ON -40.0 \"Lead Vox\" 990.9   -oo   -oo -3\n"
                                 "/sec/sub 7 OFF\n");
    // With the node's whole path cut, each parameter is written on its own line by name.
    EXPECT_EQ(written(t.sec, 4), "on ON\nthr -40.0\nname \"Lead Vox\"\nf 990.9\nfader   -oo\nlevel   -oo\ncount -3\n"
                                 "/sub 7 OFF\n");
    // A parameter alone; a "-" node written directly.
    EXPECT_EQ(written(t.name, 1), "sec/name \"Lead Vox\"\n");
    EXPECT_EQ(written(t.name, 9), "name \"Lead Vox\"\n");
    EXPECT_EQ(written(t.z->getParent(), 1), "sec/-hid 5\n");
}

TEST(TextFormat, WriteReadWriteIsAFixedPoint)
{
    TextTree from, to;
    from.on->setString("ON");
    from.thr->setString("-12.5");
    from.name->setString("Kick \\ In");
    from.f->setString("3k15");
    from.fader->setInt(768);
    from.level->setInt(120);
    from.count->setInt(99);
    from.a->setInt(15);
    from.b->setInt(1);

    // Every position reads back as itself, so the text is a fixed point from the first writing on.
    const std::string first = written(from.root.get(), 1);
    EXPECT_TRUE(load(to.root.get(), first));
    const std::string second = written(to.root.get(), 1);
    TextTree again;
    EXPECT_TRUE(load(again.root.get(), second));
    EXPECT_EQ(written(again.root.get(), 1), second);
    EXPECT_STREQ(to.name->getStringRef(), "Kick \\ In");
    EXPECT_EQ(to.b->getInt(), 1);
    EXPECT_EQ(to.level->getInt(), 120);
    // Position 768 shows " +0.0", as 767 does; it is written "+0.03" and reads back as itself.
    EXPECT_EQ(to.fader->getInt(), 768);
    EXPECT_EQ(second, first);
    EXPECT_EQ(to.z->getInt(), 0);
}

TEST(TextFormat, LineExamplesOnRealStrips)
{
    auto m = corvel::test::makeScratchMixer();
    Cnode* root = m->root.get();
    Cchgate* gate = m->strip[4]->gate;
    const int thrBefore = gate->thr->getInt();

    // Partial apply: the values given are set, the rest keep theirs.
    EXPECT_TRUE(line(root, "ch/05/gate ON GATE"));
    EXPECT_STREQ(gate->on->getStringRef(), "ON");
    EXPECT_STREQ(gate->mode->getStringRef(), "GATE");
    EXPECT_EQ(gate->thr->getInt(), thrBefore);

    // A refused value fails the line; the values before it stay, the ones after it are not applied.
    EXPECT_TRUE(line(root, "ch/05/gate OFF EXP2"));
    EXPECT_FALSE(line(root, "ch/05/gate ON FOO 3"));
    EXPECT_STREQ(gate->on->getStringRef(), "ON");
    EXPECT_STREQ(gate->mode->getStringRef(), "EXP2");
    EXPECT_EQ(gate->thr->getInt(), thrBefore);

    // A path-only line makes its node current for the following relative paths.
    EXPECT_TRUE(load(root, "ch/05/gate\nthr -40\n"));
    EXPECT_EQ(std::string(written(gate->thr, 1)), "ch/05/gate/thr -40.0\n");

    // A path beginning with "/" is relative to the base.
    EXPECT_TRUE(line(m->strip[2], "/gate ON GATE -32.5"));
    EXPECT_STREQ(m->strip[2]->gate->on->getStringRef(), "ON");
    EXPECT_EQ(written(m->strip[2]->gate->thr, 1), "ch/03/gate/thr -32.5\n");
    EXPECT_FALSE(line(root, "/gate ON GATE -32.5"));

    // Quoted strings with blanks, empty quotes, a missing closing quote.
    Cchconfig* config = m->strip[0]->config;
    EXPECT_TRUE(line(root, "ch/01/config \"Lead Vox\" 2"));
    EXPECT_STREQ(config->name->getStringRef(), "Lead Vox");
    EXPECT_EQ(config->color->getInt(), 2);
    EXPECT_TRUE(line(root, "ch/01/config \"\" 4"));
    EXPECT_STREQ(config->name->getStringRef(), "");
    EXPECT_EQ(config->color->getInt(), 4);
    EXPECT_TRUE(line(root, "ch/01/config \"Kick 5 6"));
    EXPECT_STREQ(config->name->getStringRef(), "Kick 5 6");
    EXPECT_EQ(config->color->getInt(), 4);

    // A backslash keeps a value unchanged.
    EXPECT_TRUE(line(root, "ch/05/gate \\ \\ -20"));
    EXPECT_STREQ(gate->mode->getStringRef(), "EXP2");
    EXPECT_EQ(written(gate->thr, 1), "ch/05/gate/thr -20.0\n");

    // "//1." finds the root, whose first parameters (the first link switch) refuse the title words.
    corvel::test::RecordingSink sink;
    EXPECT_FALSE(line(root, "//1. My Scene Title"));
    EXPECT_TRUE(sink.take().empty());

    // Comments and blank lines succeed and change nothing; unknown paths fail.
    EXPECT_TRUE(line(root, "   # ch/05/gate OFF"));
    EXPECT_TRUE(line(root, "  "));
    EXPECT_FALSE(line(root, "ch/1/config \"x\""));
    EXPECT_TRUE(sink.take().empty());
}

TEST(TextFormat, FreshChannelAndBranchLines)
{
    auto m = corvel::test::makeScratchMixer();
    const auto lines = linesOf(written(m->strip[0], 1));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "ch/01/config \"\" 0 In01 U01");
    EXPECT_EQ(linesOf(written(m->strip[0], m->strip[0]->getPathLen()))[1].rfind("/preamp ", 0), 0u);

    Croot r;
    r.createPath();
    for (const std::string& l : linesOf(written(&r, 1)))
        EXPECT_NE(l[0], '-') << l;
    for (const std::string& l : linesOf(written(r.localprefs, 1)))
        EXPECT_EQ(l.rfind("-localprefs", 0), 0u) << l;
}

TEST(TextFormat, BlocksSplitAtControlsAndLongLinesAreCut)
{
    auto m = corvel::test::makeScratchMixer();
    Cnode* root = m->root.get();
    // One line of 600 printable characters: a 512-byte line, then an 88-byte line.
    std::string first = "ch/02/config/name ";
    first += std::string(512 - first.size(), 'x');
    std::string second = "ch/03/config/name ";
    second += std::string(88 - second.size(), 'y');
    EXPECT_TRUE(load(root, first + second));
    EXPECT_STREQ(m->strip[1]->config->name->getStringRef(), std::string(16, 'x').c_str());
    EXPECT_STREQ(m->strip[2]->config->name->getStringRef(), std::string(16, 'y').c_str());

    // Any control character ends a line; a failed line does not stop the ones after it.
    EXPECT_FALSE(load(root, "ch/04/config/color 3\r\n\x01nonsense 1\tch/05/config/color 6\n\n"));
    EXPECT_EQ(m->strip[3]->config->color->getInt(), 3);
    EXPECT_EQ(m->strip[4]->config->color->getInt(), 6);
    EXPECT_TRUE(root->loadFromRcFile("x", 0));
    EXPECT_TRUE(root->loadFromRcFile(nullptr, -1));
}

TEST(TextFormat, FilesAndValueLists)
{
    auto m = corvel::test::makeScratchMixer();
    Cnode* root = m->root.get();
    juce::TemporaryFile temp(".scn");
    const juce::File file = temp.getFile();
    ASSERT_TRUE(writeBytes(file, "ch/06/config/color 1\r\nch/07/config/color 2\rch/08/config/color 3\n"
                                 "ch/08/gate\nthr -30"));
    juce::File f = file;
    EXPECT_TRUE(root->loadFromFile(&f));
    EXPECT_EQ(m->strip[5]->config->color->getInt(), 1);
    EXPECT_EQ(m->strip[6]->config->color->getInt(), 2);
    EXPECT_EQ(m->strip[7]->config->color->getInt(), 3);
    EXPECT_EQ(written(m->strip[7]->gate->thr, 1), "ch/08/gate/thr -30.0\n");
    juce::File missing = file.getSiblingFile("no-such-file.scn");
    EXPECT_FALSE(root->loadFromFile(&missing));
    EXPECT_FALSE(root->loadFromFile(nullptr));

    Cchgate* gate = m->strip[8]->gate;
    EXPECT_TRUE(gate->updateFromString(""));
    EXPECT_TRUE(gate->updateFromString("ON GATE -50"));
    EXPECT_EQ(written(gate->thr, 1), "ch/09/gate/thr -50.0\n");
    EXPECT_FALSE(gate->updateFromString("OFF NOPE -60"));
    EXPECT_STREQ(gate->on->getStringRef(), "OFF");
    EXPECT_EQ(written(gate->thr, 1), "ch/09/gate/thr -50.0\n");
}

TEST(TextFormat, ShortBuffersReportOnlyWholeLinesWritten)
{
    auto m = corvel::test::makeScratchMixer();
    bool complete = false;
    const std::string full = written(m->strip[0], 1, 200000, &complete);
    ASSERT_TRUE(complete);
    const int fullSize = static_cast<int>(full.size());
    for (int size = 1; size <= fullSize + 2; ++size)
    {
        const std::string text = written(m->strip[0], 1, size, &complete);
        ASSERT_LT(static_cast<int>(text.size()), size);
        ASSERT_EQ(full.compare(0, text.size(), text), 0) << size;
        ASSERT_TRUE(text.empty() || text.back() == '\n') << size;
        ASSERT_EQ(complete, text.size() == full.size()) << size;
    }
    // Writing after existing text appends; a position at or past the end writes nothing and reports failure.
    char buffer[64] = "x\n";
    EXPECT_EQ(m->strip[0]->config->getAllParams(buffer, 64, 1, 64, &complete), 64);
    EXPECT_FALSE(complete);
    EXPECT_EQ(m->strip[0]->config->color->getAllParams(buffer, 2, 1, 64, &complete), 23);
    EXPECT_TRUE(complete);
    EXPECT_STREQ(buffer, "x\nch/01/config/color 0\n");
}

TEST(TextFormat, LongRunsContinueOnLinesOfTheSamePath)
{
    const char* const names[] = {"p00", "p01", "p02", "p03", "p04", "p05", "p06", "p07", "p08", "p09",
                                 "p10", "p11", "p12", "p13", "p14", "p15", "p16", "p17", "p18", "p19"};
    auto build = []
    {
        auto root = std::make_unique<Cnode>("/", ntRoot, 0);
        return root;
    };
    std::unique_ptr<Cnode> trees[2] = {build(), build()};
    std::vector<Cparam*> params[2];
    for (int t = 0; t < 2; ++t)
    {
        Cnode* wide = trees[t]->addNode(new Cnode("wide", ntFxparams, 0));
        for (const char* n : names)
            params[t].push_back(wide->addString(n, 0, 30));
        for (const char* n : names)
            params[t].push_back(wide->addInt(n, 0, 0, 1000000));
        trees[t]->createPath();
    }
    for (size_t i = 0; i < params[0].size(); ++i)
        if (i < 20)
            params[0][i]->setString((std::string(29, char('a' + i)) + "!").c_str());
        else
            params[0][i]->setInt(static_cast<int>(1000 * i));

    const std::string text = written(trees[0].get(), 1);
    const auto lines = linesOf(text);
    ASSERT_GT(lines.size(), 1u);
    for (const std::string& l : lines)
    {
        EXPECT_LE(l.size(), 512u);
        EXPECT_EQ(l.rfind("wide ", 0), 0u);
    }
    EXPECT_TRUE(load(trees[1].get(), text));
    EXPECT_EQ(written(trees[1].get(), 1), text);
}

TEST(TextFormat, CompleteTreesWriteNoLineOver512Bytes)
{
    Croot r;
    r.createPath();
    Clocal l;
    l.createPath();
    // Long strings everywhere, so every string field is at its widest.
    std::vector<Cnode*> stack = {&r, &l};
    while (!stack.empty())
    {
        Cnode* n = stack.back();
        stack.pop_back();
        for (Cnode* c = n->firstChild(); c != nullptr; c = c->nextSibling())
            if (!c->isParam())
                stack.push_back(c);
            else if (auto* p = static_cast<Cparam*>(c); p->lawType() == ntString)
                p->setString(std::string(static_cast<size_t>(p->getMax()), 'W').c_str());
    }
    std::vector<const Cnode*> branches = {&r, &l};
    for (const Cnode* c = r.firstChild(); c != nullptr; c = c->nextSibling())
        if (c->getName()[0] == '-')
            branches.push_back(c);
    for (const Cnode* branch : branches)
        for (int b : {0, 1})
        {
            bool complete = false;
            const std::string text = written(branch, b, 400000, &complete);
            EXPECT_TRUE(complete) << branch->getPath();
            for (const std::string& line : linesOf(text))
                EXPECT_LE(line.size(), 512u) << line.substr(0, 60);
        }
}

TEST(TextFormat, EveryEffectAlgorithmWritesShortLinesThatReadBack)
{
    Croot from, to;
    from.createPath();
    to.createPath();
    Cfxunit* unit = from.fx[0];
    for (int t = 0; t <= unit->type->getMax(); ++t)
    {
        unit->type->setInt(t);
        for (bool widest : {false, true})
        {
            for (Cfxpar* p : unit->par)
                p->setInt(widest ? p->getMax() : p->getMin());
            const std::string text = written(unit, 1);
            for (const std::string& l : linesOf(text))
                ASSERT_LE(l.size(), 512u) << "type " << t << ": " << l.substr(0, 60);
            // The type line comes first, so the slots take the algorithm's laws before their values arrive.
            ASSERT_TRUE(load(&to, text)) << "type " << t;
            const std::string again = written(to.fx[0], 1);
            Croot third;
            third.createPath();
            ASSERT_TRUE(load(&third, again));
            ASSERT_EQ(written(third.fx[0], 1), again) << "type " << t;
        }
    }
}

TEST(TextFormat, OutsideTextIsConfined)
{
    auto m = corvel::test::makeScratchMixer();
    Cnode* root = m->root.get();
    Cnode* strip = m->strip[2];
    const char* const refusedAtRoot[] = {
        "-prefs/name x",
        "/-prefs/name x",
        "-prefs",
        "/-prefs/rta",
    };
    for (const char* text : refusedAtRoot)
    {
        Cnode* current = root;
        EXPECT_FALSE(root->processLine(text, &current, Ttextsource::outside)) << text;
        EXPECT_EQ(current, root) << text;
    }
    const char* const refusedAtStrip[] = {
        "./04/config/name x",  // climbs to /ch
        "/./05/gate ON",       // the base-relative form climbs too
        "../config/chlink ON", // to the root
        "./03/config/name x",  // back into the base through its parent
    };
    for (const char* text : refusedAtStrip)
    {
        corvel::test::RecordingSink sink;
        EXPECT_FALSE(line(strip, text, Ttextsource::outside)) << text;
        EXPECT_TRUE(sink.take().empty()) << text;
        // The program's own text may climb.
        EXPECT_TRUE(line(strip, text, Ttextsource::program)) << text;
    }

    // Inside the base, "." may step back up to the base itself.
    Cnode* current = strip;
    EXPECT_TRUE(strip->processLine("gate", &current, Ttextsource::outside));
    EXPECT_TRUE(strip->processLine("./config/color 9", &current, Ttextsource::outside));
    EXPECT_EQ(m->strip[2]->config->color->getInt(), 9);
    EXPECT_FALSE(strip->processLine("../config/color 1", &current, Ttextsource::outside));

    // Values never spill into a "-" branch: the ones before it are applied, the line fails.
    TextTree t;
    EXPECT_FALSE(line(t.root.get(), "sec ON -10 n 1k00 -oo -oo 5 1 ON 7", Ttextsource::outside));
    EXPECT_EQ(t.b->getInt(), 1);
    EXPECT_EQ(t.z->getInt(), 0);
    EXPECT_TRUE(line(t.root.get(), "sec ON -10 n 1k00 -oo -oo 5 1 ON 7", Ttextsource::program));
    EXPECT_EQ(t.z->getInt(), 7);

    // The block loaders take the mode too.
    EXPECT_FALSE(load(root, "ch/01/config/color 5\n-prefs/name x\n", Ttextsource::outside));
    EXPECT_EQ(m->strip[0]->config->color->getInt(), 5);
    juce::TemporaryFile temp(".scn");
    juce::File file = temp.getFile();
    ASSERT_TRUE(writeBytes(file, "-prefs\nname x\nch/01/config/color 6\n"));
    EXPECT_FALSE(root->loadFromFile(&file, Ttextsource::outside));
    EXPECT_EQ(m->strip[0]->config->color->getInt(), 6);
}
} // namespace
