// Undo and redo against the emulator. An undo sends the console exactly the positions the step found, for the leaves
// that still hold what the step left there, and nothing else; a change the console pushed between the step and the
// undo stays on both sides, and so does the later change of a second controller registered beside the editor; an
// effect type's undo sends the type, then the rows the type change replaced; opening and using the History window
// sends nothing.
#include "e2e/editor_rig.h"

#include "app/HistoryWindow.h"
#include "app/KeymapComponent.h"
#include "app/ShellHistory.h"
#include "controls/controls_fixture.h"
#include "model/dfactory.h"
#include "model/history.h"
#include "model/pfactory_fx.h"
#include "model/pfactory_strip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace corvel::test
{
namespace
{
constexpr int oscPort = 10024;

// The wire value of a position of a float law.
double wireOf(const Cparam& p, int position)
{
    return static_cast<double>(position) / static_cast<double>(p.getNumSteps() - 1);
}

class HistoryE2E : public EditorRig
{
protected:
    void start()
    {
        ASSERT_NO_FATAL_FAILURE(openEditor());
        ASSERT_NO_FATAL_FAILURE(connect());
        fader = root->ch[0]->mix->fader;
        pan = root->ch[0]->mix->pan;
        on = root->ch[0]->mix->on;
    }

    ShellHistory& shell() { return *mc->userHistory; }

    // Undo or Redo as the key runs it.
    void run(juce::CommandID command)
    {
        juce::ApplicationCommandTarget::InvocationInfo info(command);
        info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::fromKeyPress;
        ASSERT_TRUE(mc->perform(info));
        settle();
    }

    // One gesture of the user that writes `values`, as a control's handler writes them; sent before it returns.
    void userSets(const std::vector<std::pair<Cparam*, int>>& values)
    {
        {
            const CuserGesture gesture;
            for (const auto& [p, position] : values)
                p->setInt(position);
        }
        settle();
    }

    // What the editor sent since the last call, beyond what looking may send and leaving out the other surface.
    std::vector<Received> editorSent()
    {
        std::vector<Received> out;
        for (const Received& r : mark())
            if (!allowedWhileLooking(r) && (otherPeer.empty() || r.peer != otherPeer))
                out.push_back(r);
        return out;
    }
    static std::string texts(const std::vector<Received>& got)
    {
        std::string t;
        for (const Received& r : got)
            t += r.text() + "; ";
        return t.empty() ? "nothing" : t;
    }
    // The editor sent exactly one value to each of `expected` (address, value), in any order, and nothing else.
    void expectSentExactly(const std::vector<std::pair<const Cparam*, double>>& expected, const std::string& what)
    {
        SCOPED_TRACE(what);
        const std::vector<Received> got = editorSent();
        ASSERT_EQ(got.size(), expected.size()) << texts(got);
        for (const auto& [p, value] : expected)
        {
            const auto it =
                std::find_if(got.begin(), got.end(), [&](const Received& r) { return r.address == p->getPath(); });
            ASSERT_NE(it, got.end()) << p->getPath() << " not sent: " << texts(got);
            ASSERT_EQ(it->args.size(), 1u);
            EXPECT_NEAR(std::stod(it->args[0]), value, 1e-6) << p->getPath();
        }
    }
    // The value the console stores for `p`.
    double console(const Cparam& p)
    {
        return parseDump(*emulator.command("dump " + std::string(p.getPath()))).at(p.getPath()).number;
    }

    // A second controller registered at the console: the console forwards its sets to the editor.
    void registerOther()
    {
        ASSERT_TRUE(other.valid());
        other.send(emulator.address(), oscPort, oscBytes("/xremotenfb"));
        other.send(emulator.address(), oscPort, oscBytes("/othersurface"));
        ASSERT_TRUE(pumpUntil(
            [&]
            {
                for (const Received& r : mark())
                    if (r.address == "/othersurface")
                        otherPeer = r.peer;
                return !otherPeer.empty();
            }));
    }

    Cparam* fader = nullptr;
    Cparam* pan = nullptr;
    Cparam* on = nullptr;
    UdpClient other;
    std::string otherPeer;
};
} // namespace

// A step of three leaves; the console moves one of them; the undo sends the two others back and nothing else, the
// redo sends them forward again; the console's value stays on both sides throughout.
TEST_F(HistoryE2E, UndoSendsTheBeforeOfTheLeavesStillHoldingTheStepAndNothingElse)
{
    ASSERT_NO_FATAL_FAILURE(start());
    userSets({{fader, 300}, {pan, 20}, {on, 1}});
    editorSent();
    userSets({{fader, 700}, {pan, 80}, {on, 0}});
    expectSentExactly({{fader, wireOf(*fader, 700)}, {pan, wireOf(*pan, 80)}, {on, 0}}, "the step");

    pushFromConsole("/ch/01/mix/pan ,f 0.25");
    ASSERT_TRUE(pumpUntil([&] { return pan->getInt() != 80; })) << "the console's pan arrived";
    const int pushed = pan->getInt();
    settle();
    editorSent();

    run(cmd::undo);
    expectSentExactly({{fader, wireOf(*fader, 300)}, {on, 1}}, "the undo");
    EXPECT_EQ(fader->getInt(), 300);
    EXPECT_EQ(on->getInt(), 1);
    EXPECT_EQ(pan->getInt(), pushed) << "the console's pan stays in the editor";
    EXPECT_NEAR(console(*pan), 0.25, 1e-6) << "and on the console";
    EXPECT_NEAR(console(*fader), wireOf(*fader, 300), 1e-6);
    EXPECT_EQ(static_cast<int>(console(*on)), 1);
    EXPECT_EQ(shell().getBubbleText(),
              juce::String::fromUTF8("Undo: Chan 01 Fader \xe2\x80\x94 1 of 3 values changed on the mixer since, left "
                                     "as it is"));

    run(cmd::redo);
    expectSentExactly({{fader, wireOf(*fader, 700)}, {on, 0}}, "the redo");
    EXPECT_EQ(pan->getInt(), pushed);
    EXPECT_NEAR(console(*pan), 0.25, 1e-6);
}

// Two controllers on one console: the other changes the fader after the user's step; the user's undo puts back only
// what the other left alone, and the other's fader stays on the console and in the editor.
TEST_F(HistoryE2E, AnUndoLeavesTheOtherControllersLaterChangeAlone)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(registerOther());
    userSets({{on, 1}});
    userSets({{fader, 200}, {on, 1}}); // On as it was: the step holds the fader only
    userSets({{fader, 600}, {on, 0}});
    editorSent();

    other.send(emulator.address(), oscPort, oscBytes(fader->getPath(), {OscArg::ofFloat(0.5f)}));
    const int theirs = static_cast<int>((fader->getMax() + 0.5f) * 0.5f);
    ASSERT_TRUE(pumpUntil([&] { return fader->getInt() == theirs; })) << "the console forwarded the other's set";
    settle();
    editorSent();

    run(cmd::undo);
    expectSentExactly({{on, 1}}, "the undo");
    EXPECT_EQ(fader->getInt(), theirs);
    EXPECT_NEAR(console(*fader), 0.5, 1e-6) << "the other controller's fader stays";
    EXPECT_EQ(static_cast<int>(console(*on)), 1);

    // Undo again: the step before, whose fader the other controller changed since as well.
    run(cmd::undo);
    expectSentExactly({}, "the second undo: the fader is the other's, On already back");
    EXPECT_NEAR(console(*fader), 0.5, 1e-6);
}

// An effect type changed by the user: the undo sends the type, then the rows it replaced, with the values they had;
// the console ends holding what the editor holds.
TEST_F(HistoryE2E, AnEffectTypeUndoSendsTheTypeThenItsRows)
{
    ASSERT_NO_FATAL_FAILURE(start());
    Cfxunit* unit = root->fx[0];
    // Two reverbs whose first row is a float (PRE DELAY); the type the console pushes differs from the editor's.
    const int first = unit->type->getInt() == 0 ? 5 : 0;
    pushFromConsole("/fx/1/type ,i " + std::to_string(first));
    ASSERT_TRUE(pumpUntil([&] { return unit->type->getInt() == first && unit->par[0]->isValid(); }));
    pushFromConsole("/fx/1/par/01 ,f 0.5");
    ASSERT_TRUE(pumpUntil([&] { return std::abs(wireOf(*unit->par[0], unit->par[0]->getInt()) - 0.5) < 0.02; }));
    settle();
    const int rowBefore = unit->par[0]->getInt();
    const int rows = fxdsp.numParams(fxdsp.getAlgNum(first));
    editorSent();

    userSets({{unit->type, 1}});
    editorSent();
    run(cmd::undo);
    const std::vector<Received> got = editorSent();
    ASSERT_GE(got.size(), 2u) << texts(got);
    EXPECT_EQ(got[0].address, "/fx/1/type") << "the type first: " << texts(got);
    EXPECT_EQ(got[0].args.at(0), std::to_string(first));
    for (size_t k = 1; k < got.size(); ++k)
        EXPECT_EQ(got[k].address.rfind("/fx/1/par/", 0), 0u) << "then only its rows: " << got[k].text();
    EXPECT_LE(static_cast<int>(got.size()) - 1, rows);
    EXPECT_EQ(unit->type->getInt(), first);
    EXPECT_EQ(unit->par[0]->getInt(), rowBefore);
    std::vector<Cparam*> params{unit->type};
    for (int k = 0; k < rows; ++k)
        params.push_back(unit->par[k]);
    EXPECT_EQ(countDiffering(params, parseDump(*emulator.command("dump /fx/1/")), true), 0)
        << "the console holds the unit as the editor does";
}

// Opening the History window, selecting a row and scrolling send nothing; closing it neither.
TEST_F(HistoryE2E, LookingAtTheHistorySendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(start());
    for (int k = 0; k < 30; ++k)
        userSets({{fader, 100 + 10 * k}});
    editorSent();
    shell().showWindow();
    ASSERT_TRUE(pumpUntil([&] { return shell().getWindow() != nullptr && shell().getWindow()->isShowing(); }));
    juce::ListBox& list = shell().getPanel().getList();
    list.selectRow(3);
    list.scrollToEnsureRowIsOnscreen(25);
    drainMessages();
    shell().getWindow()->closeButtonPressed();
    settle();
    EXPECT_EQ(texts(editorSent()), "nothing");
    EXPECT_EQ(fader->getInt(), 390);
}
} // namespace corvel::test
