// Cross-check of the emulator's default fixture against the editor's own mixer tree: both are written independently
// from the same address space, so every parameter path, its place in child order and its OSC argument type must agree.
// A difference names a fault in one of the two.
#include "e2e/emulator_harness.h"

#include "model/pfactory.h"
#include "model/pfactory_root.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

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
} // namespace corvel::test
