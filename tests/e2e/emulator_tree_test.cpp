// Cross-check of the emulator's default fixture against the editor's own mixer tree: both are written independently
// from the same address space, so every parameter path, its place in child order and its OSC argument type must agree.
// A difference names a fault in one of the two.
#include "e2e/emulator_harness.h"

#include "model/dfactory.h"
#include "model/pfactory.h"
#include "model/pfactory_root.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

namespace corvel::test
{
namespace
{
// "path ,t" for every parameter of the subtree, in child order. The effect slots are compared by path only, since
// their law follows the unit's algorithm.
void walk(const Cnode* node, std::vector<std::string>& out)
{
    for (const Cnode* c = node->firstChild(); c != nullptr; c = c->nextSibling())
    {
        if (!c->isParam())
        {
            walk(c, out);
            continue;
        }
        const std::string path = c->getPath();
        const int type = c->getType();
        const char tag = (type == ntInt || type == ntEnum) ? 'i' : type == ntString ? 's' : 'f';
        out.push_back(path.find("/par/") != std::string::npos ? path : path + " ," + tag);
    }
}

std::vector<std::string> fixtureEntries(const std::string& dump)
{
    std::vector<std::string> out;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line))
    {
        const auto blank = line.find(' ');
        const std::string path = line.substr(0, blank);
        out.push_back(path.find("/par/") != std::string::npos ? path : line.substr(0, blank + 3));
    }
    return out;
}
} // namespace

TEST(EmulatorTree, DefaultFixtureMatchesTheEditorsMixerTree)
{
    ASSERT_TRUE(insideSandbox()) << "this test starts the emulator and runs only inside tools/netns-run";
    initializePfactory();
    ASSERT_NE(root, nullptr);
    std::vector<std::string> editor;
    walk(root, editor);

    EmulatorProcess emulator;
    ASSERT_TRUE(emulator.start(nextEmulatorAddress()));
    const auto dump = emulator.command("dump");
    ASSERT_TRUE(dump);
    const auto fixture = fixtureEntries(*dump);

    size_t k = 0;
    while (k < editor.size() && k < fixture.size() && editor[k] == fixture[k])
        ++k;
    EXPECT_EQ(editor.size(), fixture.size()) << "parameter counts differ";
    if (k < editor.size() || k < fixture.size())
        ADD_FAILURE() << "first difference at parameter " << k << ": editor `"
                      << (k < editor.size() ? editor[k] : "(end)") << "`, fixture `"
                      << (k < fixture.size() ? fixture[k] : "(end)") << "`";
}

// Both catalogues of the 61 effect algorithms, written independently, type every parameter slot alike: an
// enumeration with the same number of texts, a float of the same law (kind, range and steps), or an inert slot beyond
// the count.
TEST(EmulatorTree, EveryAlgorithmsSlotsMatchTheEditorsCatalogue)
{
    ASSERT_TRUE(insideSandbox()) << "this test starts the emulator and runs only inside tools/netns-run";
    initializePfactory();
    ASSERT_NE(root, nullptr);
    EmulatorProcess emulator;
    ASSERT_TRUE(emulator.start(nextEmulatorAddress()));
    Cfxunit& unit = *root->fx[0];
    int differences = 0;
    for (int type = 0; type < Cfxdsp::numAlgorithms; ++type)
    {
        unit.type->setInt(type);
        ASSERT_TRUE(emulator.command("set /fx/1/type ,i " + std::to_string(type)));
        const auto dump = emulator.command("dump /fx/1/par/");
        ASSERT_TRUE(dump);
        std::istringstream lines(*dump);
        std::string line;
        int k = 0;
        for (; k < 64 && std::getline(lines, line); ++k)
        {
            // "/fx/1/par/NN ,T VALUE [LAW ...]"
            std::istringstream words(line);
            std::string path, tag, value, law;
            double lo = 0, hi = 0;
            int steps = 0;
            words >> path >> tag >> value >> law >> lo;
            if (law == "enum")
                steps = static_cast<int>(lo);
            else if (law == "lin" || law == "log")
                words >> hi >> steps;
            const Cparam* p = unit.par[k];
            const int kind = p->lawType();
            float flo = 0, fhi = 0;
            p->getFloatRange(flo, fhi);
            bool same = true;
            if (law == "inert")
                same = p->getNumSteps() == 1;
            else if (tag == ",i")
                same = kind == ntEnum && p->getNumSteps() == steps;
            else if (law == "lin" || law == "log")
                same = kind == (law == "lin" ? ntLin : ntLog) && p->getNumSteps() == steps &&
                       std::fabs(flo - lo) < 1e-3 * std::fmax(1.0, std::fabs(lo)) &&
                       std::fabs(fhi - hi) < 1e-3 * std::fmax(1.0, std::fabs(hi));
            else
                same = false; // a float the emulator gives no law would keep values the console puts on its grid
            if (!same && ++differences <= 20)
                ADD_FAILURE() << "type " << type << ": emulator `" << line << "`, editor law " << kind << " with "
                              << p->getNumSteps() << " positions from " << flo << " to " << fhi;
        }
        EXPECT_EQ(k, 64) << "type " << type;
    }
    EXPECT_EQ(differences, 0);
    unit.type->setInt(0);
    EXPECT_EQ(emulator.stop(), 0);
}
// The emulator stores what the console would: every row of every algorithm, set to a value off its grid (a float
// between two positions, an enumeration past its last text), holds the value the editor reads from that message and
// sends for the position it read.
TEST(EmulatorTree, EveryEffectRowStoresAnOffGridValueOnItsLawsGrid)
{
    ASSERT_TRUE(insideSandbox()) << "this test starts the emulator and runs only inside tools/netns-run";
    initializePfactory();
    ASSERT_NE(root, nullptr);
    EmulatorProcess emulator;
    ASSERT_TRUE(emulator.start(nextEmulatorAddress()));
    Cfxunit& unit = *root->fx[0];
    // The one argument of the editor's message for a parameter: its position as it goes to the console.
    const auto editorValue = [](const Cparam* p)
    {
        char buffer[256];
        const int n = p->getOscMessage(buffer, sizeof buffer);
        std::string text;
        if (n < 4)
            return text;
        if (p->lawType() == ntEnum)
            return std::to_string(p->getInt());
        const auto* b = reinterpret_cast<const unsigned char*>(buffer + n - 4);
        const uint32_t bits = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        char out[32];
        std::snprintf(out, sizeof out, "%.9g", static_cast<double>(f));
        return std::string(out);
    };
    int rows = 0, differences = 0;
    for (int type = 0; type < Cfxdsp::numAlgorithms; ++type)
    {
        unit.type->setInt(type);
        ASSERT_TRUE(emulator.command("set /fx/1/type ,i " + std::to_string(type)));
        const int count = fxdsp.numParams(fxdsp.getAlgNum(type));
        std::string tags = ",", values;
        std::vector<std::string> expected;
        for (int k = 0; k < count; ++k)
        {
            Cparam* p = unit.par[k];
            const int top = p->getNumSteps() - 1;
            OscArg arg = OscArg::ofInt(top + 3); // past the last text
            if (p->lawType() != ntEnum)
                // A third of the way from one position to the next, as the console reads a float.
                arg = OscArg::ofFloat((static_cast<float>(top / 3) + 0.33f) / (static_cast<float>(top) + 0.5f));
            const auto bytes = oscBytes(p->getPath(), {arg});
            root->processOscMessage(bytes.data(), static_cast<int>(bytes.size()));
            char value[32];
            if (arg.tag == 'i')
                std::snprintf(value, sizeof value, "%d", arg.i);
            else
                std::snprintf(value, sizeof value, "%.9g", static_cast<double>(arg.f));
            tags += arg.tag;
            values += std::string(" ") + value;
            expected.push_back(editorValue(p));
        }
        ASSERT_TRUE(emulator.command("set /fx/1/par " + tags + values)) << "type " << type;
        const auto dump = emulator.command("dump /fx/1/par/");
        ASSERT_TRUE(dump);
        std::istringstream lines(*dump);
        std::string line;
        for (int k = 0; k < count && std::getline(lines, line); ++k, ++rows)
        {
            std::istringstream words(line);
            std::string path, tag, stored;
            words >> path >> tag >> stored;
            if (stored != expected[static_cast<size_t>(k)] && ++differences <= 20)
                ADD_FAILURE() << "type " << type << " row " << k + 1 << " ("
                              << fxdsp.getParamName(fxdsp.getAlgNum(type), k) << "): emulator stores " << stored
                              << ", the editor reads and sends " << expected[static_cast<size_t>(k)] << " (" << line
                              << ")";
        }
    }
    EXPECT_GT(rows, 800);
    EXPECT_EQ(differences, 0);
    unit.type->setInt(0);
    EXPECT_EQ(emulator.stop(), 0);
}
} // namespace corvel::test
