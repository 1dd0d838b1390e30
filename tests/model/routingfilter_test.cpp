// The routing-load filter: which lines each scope lets through (short, cut-off and hostile lines included), what a
// whole config line of a scene copies into the strips, and the filtered routing and scene files applied onto a tree
// changing exactly what the scopes recall.
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/routingfilter.h"

#include "fresh_root.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using corvel::test::dumpOf;
using corvel::test::paramAt;
using corvel::test::ScopedMixerTree;
using corvel::test::textAt;

enum : unsigned
{
    Input = 1,
    Returns = 2,
    Usb = 4,
    Quillo = 8,
    Aux = 16,
    Main = 32,
    All = 63,
};

class RoutingFilter : public ::testing::Test
{
protected:
    RoutingFilter() { initializePfactory(); }
    ~RoutingFilter() override { setScopes(0); }

    static void setScopes(unsigned mask)
    {
        for (int k = 0; k < Croutnode::numScopes; ++k)
            local->routing->recalscope[k]->setInt((mask >> k) & 1u);
    }

    static bool passes(const std::string& line) { return routingPresetCheckLine(line.data(), int(line.size())); }

    // Filters `text` and applies what is kept to the global tree as a routing load does.
    static std::string filterAndApply(std::string text)
    {
        text.append(2, '\0');
        const int kept = routingPresetFilter(&text[0], static_cast<int>(text.size()) - 2);
        text.resize(static_cast<size_t>(kept));
        root->loadFromRcFile(text.data(), kept, Ttextsource::outside);
        return text;
    }
};

// Distinct routing values, names and colours for a tree; `seed` makes two trees differ everywhere.
void fillRouting(Croot& tree, int seed)
{
    for (int s = 0; s < numStrips; ++s)
    {
        Cchconfig& c = *tree.ch[s]->config;
        c.name->setString(("S" + std::to_string(seed) + "-" + std::to_string(s)).c_str());
        c.color->setInt((s + seed) % 16);
        if (c.insrc != nullptr)
            c.insrc->setInt((s + seed) % c.insrc->getNumSteps());
        if (c.rtnsrc != nullptr)
            c.rtnsrc->setInt((s + 2 * seed) % c.rtnsrc->getNumSteps());
    }
    for (int o = 0; o < numOutputs; ++o)
    {
        Coutputs& out = *tree.outputs[o];
        out.src->setInt((o + 3 * seed) % out.src->getNumSteps());
        if (out.pos != nullptr)
            out.pos->setInt((o + seed) % out.pos->getNumSteps());
    }
}

// The routing file's text, in its order: 16 input sources, 21 return sources, 42 outputs.
std::string routingText(const Croot& tree)
{
    std::string text;
    for (int s = 0; s < numInputs; ++s)
        text += dumpOf(*tree.ch[s]->config->insrc);
    for (int s = 0; s < stripFirstBus; ++s)
        text += dumpOf(*tree.ch[s]->config->rtnsrc);
    for (const Coutputs* out : tree.outputs)
        text += dumpOf(*out);
    return text;
}

// Copies into `to` what the scopes in `mask` recall from `from`.
void copyScoped(Croot& to, Croot& from, unsigned mask)
{
    for (int s = 0; s < stripFirstBus; ++s)
    {
        if ((mask & Input) && s < numInputs)
            to.ch[s]->config->insrc->copy(from.ch[s]->config->insrc);
        if (mask & Returns)
            to.ch[s]->config->rtnsrc->copy(from.ch[s]->config->rtnsrc);
    }
    for (int o = 0; o < numOutputs; ++o)
    {
        const unsigned scope = o < 2 ? Main : o < 8 ? Aux : o < 24 ? Quillo : Usb;
        if (mask & scope)
            to.outputs[o]->copy(from.outputs[o]);
    }
}

TEST_F(RoutingFilter, LinesPassByTheirScopeAlone)
{
    ScopedMixerTree tree;
    struct Case
    {
        std::string line;
        unsigned scopes;
        bool passes;
    };
    const std::string tooLong = "routing/usb/01 " + std::string(500, ' ') + "AN1 IN";
    const Case cases[] = {
        {"ch/01/config/insrc In05", Input, true},
        {"ch/01/config/insrc In05", All & ~Input, false},
        {"ch/16/config/rtnsrc U03", Returns, true},
        {"ch/16/config/rtnsrc U03", All & ~Returns, false},
        {"ch/17/config/insrc In01", All, false},  // there is no channel 17
        {"ch//x/config/insrc In05", All, false},  // the lookup would stop at /ch
        {"ch/ 1/config/insrc In05", All, false},  // the path ends at the blank
        {"ch/01/config/insrcX In05", All, false}, // not the parameter
        {"ch/01/config", All, false},             // a path alone
        {"ch/01/confi", All, false},              // short lines
        {"ch/0", All, false},
        {"c", All, false},
        {"ch/01/mix/fader -10", All, false},
        {"rtn/aux/config/rtnsrc U0102", Returns, true},
        {"rtn/aux/config/rtnsrc U0102", All & ~Returns, false},
        {"rtn/4/config/rtnsrc U0304", Returns, true},
        {"rtn/5/config/rtnsrc U0304", All, false},
        {"rtn/aux/mix/on OFF", All, false},
        {"routing/usb/01 AN1 IN", Usb, true},
        {"routing/usb/01 AN1 IN", All & ~Usb, false},
        {"routing/dremon/03 Ch03 IN+M", Quillo, true},
        {"routing/aux/02 Bus2 POST", Aux, true},
        {"routing/main/01 LR", Main, true},
        {"routing/main/01 LR", All & ~Main, false},
        {"routing/us", All, false},
        {"routing/", All, false},
        {"routing/other/01 1", All, false},
        {tooLong, All, false}, // the reader would apply its tail as a line of its own
        {"# routing/usb/01 AN1 IN", All, false},
        {"", All, false},
        {"-prefs/name x", All, false},
        {"headamp/01 +10.0 ON", All, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line + " scopes " + std::to_string(c.scopes));
        setScopes(c.scopes);
        EXPECT_EQ(passes(c.line), c.passes);
    }

    setScopes(All);
    const std::string cut = "ch/01/config/insrc In05";
    EXPECT_FALSE(routingPresetCheckLine(cut.data(), 10)) << "nothing past the given length is read";
    EXPECT_FALSE(routingPresetCheckLine(nullptr, 5));
}

// A whole config line copies only the sources it gave and that parsed, into the strip it names, and never the name
// or the colour; the line itself never passes.
TEST_F(RoutingFilter, WholeConfigLinesCopyOnlyTheSourcesTheyGive)
{
    struct Case
    {
        const char* label;
        std::vector<std::string> lines;
        unsigned scopes;
        std::vector<std::pair<const char*, const char*>> changes; // path, new value text
    };
    const Case cases[] = {
        {"Input", {"ch/03/config \"New\" 9 In07 U09"}, Input, {{"ch/03/config/insrc", "In07"}}},
        {"USB Returns", {"ch/03/config \"New\" 9 In07 U09"}, Returns, {{"ch/03/config/rtnsrc", "U09"}}},
        {"both",
         {"ch/03/config \"New\" 9 In07 U09"},
         Input | Returns,
         {{"ch/03/config/insrc", "In07"}, {"ch/03/config/rtnsrc", "U09"}}},
        {"bad source stops the line", {"ch/03/config \"New\" 9 Bogus U09"}, Input | Returns, {}},
        {"no stale value from an earlier line",
         {"ch/02/config \"x\" 1 In07 U09", "ch/03/config \"New\" 9"},
         Input | Returns,
         {{"ch/02/config/insrc", "In07"}, {"ch/02/config/rtnsrc", "U09"}}},
        {"backslash leaves the source",
         {"ch/03/config \"New\" 9 \\ U09"},
         Input | Returns,
         {{"ch/03/config/rtnsrc", "U09"}}},
        {"empty component", {"ch//x/config \"New\" 9 In07 U09"}, Input | Returns, {}},
        {"no channel 17", {"ch/17/config \"New\" 9 In07 U09"}, Input | Returns, {}},
        {"return", {"rtn/2/config \"R\" 3 U0506"}, Returns, {{"rtn/2/config/rtnsrc", "U0506"}}},
        {"return, Input only", {"rtn/2/config \"R\" 3 U0506"}, Input, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ScopedMixerTree tree;
        Croot expected;
        expected.createPath();
        setScopes(c.scopes);
        for (const std::string& line : c.lines)
            EXPECT_FALSE(passes(line));
        for (const auto& [path, value] : c.changes)
            ASSERT_TRUE(paramAt(expected, path)->setString(value));
        EXPECT_EQ(dumpOf(*tree), dumpOf(expected));
    }
}

TEST_F(RoutingFilter, FilesApplyExactlyWhatTheScopesRecall)
{
    Croot saved;
    saved.createPath();
    fillRouting(saved, 1);
    const std::string routingFile = routingText(saved);
    const std::string sceneFile = dumpOf(saved);

    struct Case
    {
        const char* label;
        const std::string& file;
        unsigned scopes;
    };
    const Case cases[] = {
        {"USB Sends from a routing file", routingFile, Usb},
        {"Input from a full scene", sceneFile, Input},
        {"USB Returns from a routing file", routingFile, Returns},
        {"USB Returns from a full scene", sceneFile, Returns},
        {"Quillo and Aux Out from a full scene", sceneFile, Quillo | Aux},
        {"all six from a routing file", routingFile, All},
        {"all six from a full scene", sceneFile, All},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ScopedMixerTree tree;
        Croot expected;
        expected.createPath();
        fillRouting(*tree, 2);
        fillRouting(expected, 2);
        copyScoped(expected, saved, c.scopes);
        setScopes(c.scopes);
        filterAndApply(c.file);
        EXPECT_EQ(dumpOf(*tree), dumpOf(expected));
    }

    // Everything a routing file holds is restored with all scopes on: 16 + 21 sources, 42 sources and 40 taps.
    ScopedMixerTree tree;
    setScopes(All);
    const std::string kept = filterAndApply(routingFile);
    EXPECT_EQ(kept, routingFile) << "every line of a routing file passes, in its order";
    EXPECT_EQ(routingText(*tree), routingFile);
}

TEST_F(RoutingFilter, CompactionKeepsPassingLinesInOrderAndALastLineWithoutEnd)
{
    ScopedMixerTree tree;
    setScopes(Main | Usb);
    const std::string file = "# routing\r\n  /routing/usb/02 Bus3 IN\r\n/ch/01/mix/fader -10\n\n"
                             "\t/routing/main/02 U0506";
    EXPECT_EQ(filterAndApply(file), "/routing/usb/02 Bus3 IN\n/routing/main/02 U0506");
    EXPECT_EQ(textAt(*tree, "routing/main/02/src"), "U0506");
    EXPECT_EQ(textAt(*tree, "routing/usb/02/src"), "Bus3");
    EXPECT_EQ(filterAndApply("/ch/01/config/insrc In02"), "") << "nothing passes, nothing applies";
    EXPECT_EQ(routingPresetFilter(nullptr, 10), 0);
}
} // namespace
