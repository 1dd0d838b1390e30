// Every position survives the text files: each numeric parameter of the written branches of the mixer tree
// (/-localprefs included) and of every effect algorithm's rows, at each of its positions, is written by its node and
// read back by the line reader into a second tree at the same position. Then the texts that gained digits, beside
// their display texts, which keep their own form; and the console defaults and the built-in presets, which hold no
// such position and so are written exactly as they are shown.
#include "model/logic.h"
#include "model/pfactory.h"
#include "model/pfactory_root.h"

#include "fresh_root.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
bool isNumeric(const Cparam& p)
{
    switch (p.lawType())
    {
        case ntInt:
        case ntLin:
        case ntLog:
        case ntFader:
        case ntLevel:
            return true;
        default:
            return false;
    }
}

// The positions that did not come back (each counted once: a parameter with fewer positions than its neighbours
// comes round again), with a few of them kept for the report.
struct sLosses
{
    std::set<std::pair<const Cparam*, int>> positions;
    std::set<const Cparam*> params;
    std::vector<std::string> examples;

    void add(const Cparam& p, int position, int readBack, const std::string& line)
    {
        params.insert(&p);
        if (positions.insert({&p, position}).second && positions.size() <= 12)
        {
            std::ostringstream s;
            s << p.getPath() << " " << position << " read back as " << readBack << " from \"" << line << "\"";
            examples.push_back(s.str());
        }
    }
    std::string report() const
    {
        std::ostringstream s;
        s << positions.size() << " positions in " << params.size() << " parameters:";
        for (const std::string& e : examples)
            s << "\n  " << e;
        return s.str();
    }
};

// The numeric parameters among the children of a node, in child order.
std::vector<Cparam*> ownNumericParams(Cnode& node)
{
    std::vector<Cparam*> out;
    for (Cnode* c = node.firstChild(); c != nullptr; c = c->nextSibling())
        if (c->isParam() && isNumeric(*static_cast<Cparam*>(c)))
            out.push_back(static_cast<Cparam*>(c));
    return out;
}

// Steps node `from`'s own numeric parameters through all their positions together (each wraps at its own count),
// writes the whole node each round as the state file does, and applies the lines of its own parameters to `to`, the
// root of a second tree, where `mirror` is the same node. The whole node, not one line per leaf: in /-localprefs
// several leaves share a name, and a line naming one of them by path reaches the first. The node's own lines come
// first; the lines of its child nodes are checked in their own rounds.
void checkNode(Cnode& from, Cnode& mirror, Cnode& to, sLosses& losses)
{
    const std::vector<Cparam*> params = ownNumericParams(from);
    const std::vector<Cparam*> targets = ownNumericParams(mirror);
    ASSERT_EQ(params.size(), targets.size()) << from.getPath();
    int rounds = 0;
    for (const Cparam* p : params)
        rounds = std::max(rounds, p->getNumSteps());

    const std::string head = std::string(from.getPath() + 1) + " ";
    // Room for the node's own lines and more: the writer stops at the first line that does not fit, which keeps the
    // 25,001 rounds of /-localprefs short.
    std::vector<char> buffer(4096);
    for (int round = 0; round < rounds; ++round)
    {
        for (Cparam* p : params)
            p->setInt(p->getMin() + round % p->getNumSteps());
        bool complete = false;
        const int length = from.getAllParams(buffer.data(), 0, 1, static_cast<int>(buffer.size()), &complete);
        bool ownLinesEnded = complete;
        std::string firstLine;
        for (int at = 0; at < length;)
        {
            const char* end = static_cast<const char*>(std::memchr(buffer.data() + at, '\n', size_t(length - at)));
            const std::string line(buffer.data() + at,
                                   end == nullptr ? size_t(length - at) : size_t(end - buffer.data() - at));
            if (line.compare(0, head.size(), head) != 0)
            {
                ownLinesEnded = true;
                break;
            }
            Cnode* current = &to;
            ASSERT_TRUE(to.processLine(line.c_str(), &current)) << line;
            if (firstLine.empty())
                firstLine = line;
            at += static_cast<int>(line.size()) + 1;
        }
        ASSERT_TRUE(ownLinesEnded) << from.getPath() << ": its own lines did not fit";
        for (size_t i = 0; i < params.size(); ++i)
            if (targets[i]->getInt() != params[i]->getInt())
                losses.add(*params[i], params[i]->getInt(), targets[i]->getInt(), firstLine);
    }
}

// Walks two trees built alike in step, checking every node below `from` that is written (no "-" branch).
void checkSubtree(Cnode& from, Cnode& mirror, Cnode& to, sLosses& losses)
{
    checkNode(from, mirror, to, losses);
    Cnode* m = mirror.firstChild();
    for (Cnode* c = from.firstChild(); c != nullptr; c = c->nextSibling(), m = m->nextSibling())
    {
        ASSERT_NE(m, nullptr) << c->getPath();
        if (!c->isParam() && c->getName()[0] != '-')
            checkSubtree(*c, *m, to, losses);
    }
}

TEST(TextPositions, EveryPositionOfTheWrittenBranchesReadsBack)
{
    Croot from, to;
    from.createPath();
    to.createPath();
    sLosses losses;
    checkSubtree(from, to, to, losses);
    checkSubtree(*from.localprefs, *to.localprefs, to, losses);
    EXPECT_EQ(losses.positions.size(), 0u) << losses.report();
}

TEST(TextPositions, EveryPositionOfEveryEffectAlgorithmReadsBack)
{
    Croot from, to;
    from.createPath();
    to.createPath();
    sLosses losses;
    Cfxunit& unit = *from.fx[0];
    for (int type = 0; type <= unit.type->getMax(); ++type)
    {
        unit.type->setInt(type);
        to.fx[0]->type->setInt(type);
        checkNode(*unit.parNode, *to.fx[0]->parNode, to, losses);
    }
    EXPECT_EQ(losses.positions.size(), 0u) << losses.report();
}
// The value text of a parameter as a file holds it: written on its own, the text after the name.
std::string writtenValue(const Cparam& p)
{
    char buffer[1024];
    const int n = p.getAllParams(buffer, 0, p.getPathLen(), static_cast<int>(sizeof(buffer)));
    const std::string line(buffer, static_cast<size_t>(n));
    const size_t blank = line.find(' ');
    return blank == std::string::npos ? "<none>" : line.substr(blank + 1, line.size() - blank - 2);
}

std::string shown(const Cparam& p)
{
    char out[1024];
    return std::string(out, static_cast<size_t>(p.getString(out)));
}

TEST(TextPositions, ASharedDisplayTextIsWrittenWithTheDecimalsThatReadBack)
{
    struct Case
    {
        const char* path;
        int position;
        const char* display; // what the parameter shows, unchanged
        const char* written; // what a file holds
    };
    const Case cases[] = {
        {"ch/01/mix/fader", 259, "-29.7", "-29.75"}, // 260 shows "-29.7" too
        {"ch/01/mix/fader", 768, " +0.0", "+0.03"},  // "0.0" is 767
        {"ch/01/mix/fader", 767, "  0.0", "  0.0"},
        {"ch/01/mix/fader", 929, " +6.3", "+6.32"}, // "+6.3" is 928
        {"ch/01/mix/fader", 928, " +6.3", " +6.3"},
        {"ch/01/mix/fader", 0, "  -oo", "  -oo"},
        {"dca/1/fader", 259, "-29.7", "-29.75"},
        {"ch/01/mix/01/level", 1, "-87.0", "-87.0"}, // the level law reads back whole
        {"ch/01/eq/1/q", 39, "1.5", "1.46"},
        {"ch/01/eq/1/q", 68, "0.3", "0.35"}, // "0.3" is 71
        {"lr/eq/6/q", 39, "1.5", "1.46"},
        {"ch/01/gate/hold", 1, "0.02", "0.022"},
        {"ch/01/gate/hold", 2, "0.03", "0.025"},
        {"bus/1/dyn/hold", 3, "0.03", "0.028"},
        {"ch/01/gate/release", 1, "5", "5.3"},
        {"lr/dyn/release", 11, "10", "10.4"},
        {"ch/01/preamp/hpf", 1, " 21", "20.6"},
        {"ch/01/preamp/hpf", 0, " 20", " 20"},
        {"-localprefs/guiscale", 1, "0.500", "0.5001"},
        {"-localprefs/guiscale", 2, "0.500", "0.50019"}, // four decimals are truncated: "0.5001"
        {"-localprefs/guiscale", 10, "0.501", "0.501"},
        {"fx/1/par/08", 17, "957", "957"},  // the high cut of the stereo delay
        {"fx/1/par/08", 18, "1k0", "1k04"}, // "1k0" is 17
        {"fx/1/par/08", 19, "1k1", "1k1"},
        {"fx/1/par/08", 20, "1k2", "1k26"}, // "1k2" is 19
        {"fx/1/par/08", 21, "1k3", "1k38"}, // "1k3" is 20
    };
    Croot tree;
    tree.createPath();
    ASSERT_TRUE(tree.fx[0]->type->setString("DLY"));
    for (const Case& c : cases)
    {
        Cparam* p = corvel::test::paramAt(tree, c.path);
        ASSERT_NE(p, nullptr) << c.path;
        p->setInt(c.position);
        EXPECT_EQ(shown(*p), c.display) << c.path << " " << c.position;
        EXPECT_EQ(writtenValue(*p), c.written) << c.path << " " << c.position;
    }
}

// Every parameter below `node` (without "-" branches) whose written text is not its display text.
void collectRewritten(const Cnode& node, std::vector<std::string>& out)
{
    for (const Cnode* c = node.firstChild(); c != nullptr; c = c->nextSibling())
    {
        if (!c->isParam())
        {
            if (c->getName()[0] != '-')
                collectRewritten(*c, out);
            continue;
        }
        const auto& p = *static_cast<const Cparam*>(c);
        if (p.lawType() != ntString && writtenValue(p) != shown(p))
            out.push_back(std::string(p.getPath()) + " \"" + shown(p) + "\" written \"" + writtenValue(p) + "\"");
    }
}

TEST(TextPositions, TheConsoleDefaultsAndTheBuiltInPresetsAreWrittenAsShown)
{
    corvel::test::ScopedTempHome home;
    state_initialize();
    for (int model = 0; model <= 3; ++model)
    {
        SCOPED_TRACE(testing::Message() << "model " << model);
        corvel::test::ScopedModel scopedModel(model);
        corvel::test::ScopedMixerTree tree;
        ASSERT_TRUE(state_initializeConsole());
        std::vector<std::string> rewritten;
        collectRewritten(*tree, rewritten);
        collectRewritten(*tree->localprefs, rewritten);
        // The gate and compressor presets and the equaliser settings, each on a strip of its own.
        for (int index = 0; index < 4; ++index)
        {
            ASSERT_TRUE(loadPresetFile(3, index, index));
            ASSERT_TRUE(loadPresetFile(5, 4 + index, index));
        }
        ASSERT_TRUE(loadIniteqfile(8, 4));
        ASSERT_TRUE(loadIniteqfile(stripFirstBus, 6));
        for (int s = 0; s < numStrips; ++s)
            collectRewritten(*tree->ch[s], rewritten);
        EXPECT_TRUE(rewritten.empty()) << rewritten.size() << " texts, the first: " << rewritten.front();
    }
}
} // namespace
