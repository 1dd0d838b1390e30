// The editor against the emulator with a second OSC client registered beside it as another control surface: the
// console forwards each of that surface's sets to the editor, as a console forwards a set to every other registered
// client. The user works strip 1 through its fader and its Mute with the mouse while the other surface changes the same
// strip, with the console's echoes to the editor dropped or late where a case says so. In every case, 2 s after the
// last change of anyone, the editor's tree and its strip hold every touched leaf as the console's store does, and the
// console received from the editor no value but those the user set.
#include "e2e/editor_rig.h"

#include "controls/rotarycontrol.h"
#include "effects/effectcontent.h"
#include "effects/fx.h"
#include "effects/fxpanel.h"
#include "model/pfactory_console.h"
#include "model/pfactory_fx.h"
#include "model/pfactory_strip.h"
#include "surface/channelstrip.h"
#include "surface/fadersection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace corvel::test
{
namespace
{
constexpr int oscPort = 10024;

// Runs the message loop for `ms` milliseconds: the other surface's own timing, and the quiet time after which the
// editor must hold what the console holds.
void pumpFor(int ms)
{
    pumpUntil([] { return false; }, ms);
}

// The position of `fader` where its law puts `text`, read from the law (no parameter is written).
int positionOf(const Cparam& fader, const char* text)
{
    int32_t position = 0;
    EXPECT_TRUE(fader.law().numberPosition(text, static_cast<int>(std::strlen(text)), position)) << text;
    return position;
}

// The wire value of a position of a fader law.
float wireOf(const Cparam& fader, int position)
{
    return static_cast<float>(position) / static_cast<float>(fader.getNumSteps() - 1);
}

class OtherSurface : public EditorRig
{
protected:
    void SetUp() override
    {
        EditorRig::SetUp();
        everything = std::make_unique<ReceivedLog>(logFile);
    }

    // The editor connected without a synchronisation, its background cycle on or off, and the other surface
    // registered at the console. What the editor sent up to here is not the scenario's.
    void start(bool syncOn)
    {
        ASSERT_NO_FATAL_FAILURE(openEditor());
        ASSERT_NO_FATAL_FAILURE(connect());
        ASSERT_NO_FATAL_FAILURE(registerOther());
        strip = section().getStrip(0);
        ASSERT_NE(strip, nullptr);
        ASSERT_TRUE(strip->isShowing());
        fader = root->ch[0]->mix->fader;
        on = root->ch[0]->mix->on;
        ASSERT_EQ(strip->getFader().param, fader);
        ASSERT_EQ(strip->getMute().param, on);
        if (syncOn)
            local->setup->network->sync->setInt(1);
        from = readAll().size();
    }

    // The other surface says hello with /xremotenfb, as a surface that wants every change does, and is known in the
    // console's log by its address.
    void registerOther()
    {
        ASSERT_TRUE(other.valid());
        sendOther("/xremotenfb");
        sendOther("/othersurface");
        ASSERT_TRUE(pumpUntil(
            [&]
            {
                for (const Received& r : readAll())
                    if (r.address == "/othersurface")
                        otherPeer = r.peer;
                return !otherPeer.empty();
            }))
            << "the other surface's hello did not arrive";
    }

    void sendOther(const std::string& address, const std::vector<OscArg>& args = {})
    {
        other.send(emulator.address(), oscPort, oscBytes(address, args));
    }
    // The other surface moves strip 1's fader to `position`, or switches it on or off.
    void otherSetsFader(int position) { sendOther(fader->getPath(), {OscArg::ofFloat(wireOf(*fader, position))}); }
    void otherSetsOn(int value) { sendOther(on->getPath(), {OscArg::ofInt(value)}); }
    // The other surface sends strip 1's whole mix node, with the console's values but the fader at `position` and,
    // when given, On at `onValue`.
    void otherSendsMixNode(int position, int onValue = -1)
    {
        const auto store = parseDump(*emulator.command("dump /ch/01/mix/"));
        sendOther("/ch/01/mix",
                  {OscArg::ofInt(onValue >= 0 ? onValue : static_cast<int>(store.at("/ch/01/mix/on").number)),
                   OscArg::ofFloat(wireOf(*fader, position)),
                   OscArg::ofInt(static_cast<int>(store.at("/ch/01/mix/lr").number)),
                   OscArg::ofFloat(static_cast<float>(store.at("/ch/01/mix/pan").number))});
    }
    // A console control command that must succeed.
    void console(const std::string& line) { ASSERT_TRUE(emulator.command(line).has_value()) << line; }

    // Every datagram the console received so far, from anyone.
    const std::vector<Received>& readAll()
    {
        for (Received& r : everything->readNew())
            all.push_back(std::move(r));
        return all;
    }

    // --- The user, through the window's peer as the mouse drives it.
    void mouse(juce::Component& c, juce::Point<int> at, bool down)
    {
        juce::ComponentPeer* peer = c.getPeer();
        ASSERT_NE(peer, nullptr);
        peer->handleMouseEvent(
            juce::MouseInputSource::InputSourceType::mouse, c.getTopLevelComponent()->getLocalPoint(&c, at).toFloat(),
            down ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, clock++);
    }
    // A click on strip 1's Mute, handled by the pages (and sent).
    void clickMute()
    {
        xButton& mute = strip->getMute();
        clock = std::max(clock + 1000, juce::Time::currentTimeMillis());
        const int before = on->getInt();
        mouse(mute, mute.getLocalBounds().getCentre(), true);
        mouse(mute, mute.getLocalBounds().getCentre(), false);
        ASSERT_NE(on->getInt(), before) << "the click did not flip Mute";
        settle();
        ++clicks;
    }
    juce::Slider& faderSlider() { return strip->getFader().getValueSlider(); }
    // Presses strip 1's fader on its thumb.
    void pressFader()
    {
        juce::Slider& s = faderSlider();
        clock = std::max(clock + 1000, juce::Time::currentTimeMillis());
        grip = {s.getWidth() / 2, static_cast<int>(s.getPositionOfValue(s.getValue()))};
        mouse(s, grip, true);
    }
    // Moves the pressed fader `up` pixels further up; with `send`, waits until the queue has sent the new position.
    void moveFader(int up, bool send = true)
    {
        grip.y -= up;
        mouse(faderSlider(), grip, true);
        ASSERT_TRUE(faderSlider().isMouseButtonDown()) << "the fader is not held";
        if (send)
            settle();
    }
    void releaseFader()
    {
        mouse(faderSlider(), grip, false);
        settle();
    }
    // A drag of strip 1's fader in `steps` moves of 12 pixels up, each sent before the next.
    void dragFader(int steps)
    {
        pressFader();
        for (int k = 0; k < steps; ++k)
            ASSERT_NO_FATAL_FAILURE(moveFader(12));
        releaseFader();
    }

    // --- What the console and the editor hold.
    // Lets 2 s pass after the last change of anyone, then waits until everything sent and received is handled.
    void quiet()
    {
        pumpFor(2000);
        settle();
        mark();
        settle();
    }
    // The editor's tree holds each of `params` as the console's store does, and strip 1 shows what the tree holds.
    void expectEditorHoldsConsole(const std::vector<Cparam*>& params, const std::string& what)
    {
        SCOPED_TRACE(what);
        const auto store = parseDump(*emulator.command("dump"));
        EXPECT_EQ(countDiffering(params, store, true), 0) << "the editor differs from the console";
        EXPECT_EQ(static_cast<int>(faderSlider().getValue()), fader->getInt()) << "the fader shows another position";
        EXPECT_EQ(strip->getMute().getToggleState(), on->getInt() == 1) << "Mute shows another state";
    }
    // The console's stored position of strip 1's fader, and its On.
    int consoleFader()
    {
        const auto store = parseDump(*emulator.command("dump /ch/01/mix/fader"));
        return static_cast<int>((static_cast<float>(fader->getMax()) + 0.5f) *
                                static_cast<float>(store.at("/ch/01/mix/fader").number));
    }
    int consoleOn()
    {
        return static_cast<int>(parseDump(*emulator.command("dump /ch/01/mix/on")).at("/ch/01/mix/on").number);
    }

    // The values the editor sent the console since the scenario began (requests, upkeep and what looking may send
    // left out), once everything sent has arrived.
    std::vector<Received> editorSets()
    {
        mark();
        std::vector<Received> out;
        const auto& in = readAll();
        for (size_t k = from; k < in.size(); ++k)
            if (in[k].peer != otherPeer && !allowedWhileLooking(in[k]))
                out.push_back(in[k]);
        return out;
    }
    // The editor sent nothing but what the user set: values of each leaf of `dragged`, each a step further the way
    // the first step went, and of each leaf of `chosen` as many as the user's clicks or choices, each a change.
    void expectOnlyTheUsersSets(const std::set<std::string>& dragged, const std::map<std::string, int>& chosen)
    {
        std::map<std::string, std::vector<double>> values;
        for (const Received& r : editorSets())
        {
            if ((dragged.count(r.address) == 0 && chosen.count(r.address) == 0) || r.args.size() != 1)
            {
                ADD_FAILURE() << "the editor sent a value nobody set: " << r.text();
                continue;
            }
            std::vector<double>& v = values[r.address];
            v.push_back(std::stod(r.args[0]));
            if (v.size() >= 2 && v[v.size() - 1] == v[v.size() - 2])
                ADD_FAILURE() << "the same value sent twice: " << r.text();
            if (dragged.count(r.address) != 0 && v.size() >= 3 &&
                (v[v.size() - 1] - v[v.size() - 2]) * (v[1] - v[0]) < 0.0)
                ADD_FAILURE() << "a value against the drag: " << r.text();
        }
        for (const auto& [address, times] : chosen)
            EXPECT_EQ(static_cast<int>(values[address].size()), times) << address << " not sent once per click";
    }
    // The same for strip 1: its fader dragged, its Mute clicked.
    void expectOnlyTheUsersSets() { expectOnlyTheUsersSets({fader->getPath()}, {{on->getPath(), clicks}}); }

    FaderSection& section() { return *mc->faderSection; }

    UdpClient other;
    std::string otherPeer;
    ChannelStrip* strip = nullptr;
    Cparam* fader = nullptr;
    Cparam* on = nullptr;
    int clicks = 0;

private:
    std::unique_ptr<ReceivedLog> everything;
    std::vector<Received> all;
    size_t from = 0;
    juce::int64 clock = 0;
    juce::Point<int> grip;
};

// --- Another surface's whole node after the editor asked for that node: with the cycle on, its request for strip 1's
// mix node is answered, the user drags that strip's fader, and a while later the other surface sends the whole node
// with the fader at -20 dB.
struct NodeCase
{
    const char* name;
    int laterMs;
};

void PrintTo(const NodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class OtherSurfaceNodeAfterARequest : public OtherSurface, public ::testing::WithParamInterface<NodeCase>
{
};

TEST_P(OtherSurfaceNodeAfterARequest, LandsOverTheUsersDrag)
{
    ASSERT_NO_FATAL_FAILURE(start(true));
    // The cycle moves on to the next node only once the answer for /ch/01/mix is in.
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            bool asked = false;
            for (const Received& r : readAll())
                if (r.peer != otherPeer && r.args.empty() && r.tags.empty())
                {
                    if (r.address == "/ch/01/mix")
                        asked = true;
                    else if (asked && r.address == "/ch/01/mix/01")
                        return true;
                }
            return false;
        }))
        << "the background cycle did not ask for /ch/01/mix";
    ASSERT_NO_FATAL_FAILURE(dragFader(4));
    const int minus20 = positionOf(*fader, "-20");
    ASSERT_NE(fader->getInt(), minus20);
    pumpFor(GetParam().laterMs);
    otherSendsMixNode(minus20);
    quiet();
    EXPECT_EQ(consoleFader(), minus20);
    EXPECT_EQ(fader->getInt(), minus20) << "the other surface's fader was dropped";
    expectEditorHoldsConsole(coveredBy("/ch/01/mix"), "strip 1's mix node");
    expectOnlyTheUsersSets();
}

INSTANTIATE_TEST_SUITE_P(SyncOn, OtherSurfaceNodeAfterARequest,
                         ::testing::Values(NodeCase{"After600ms", 600}, NodeCase{"After5s", 5000}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the cycle off, the user's choice of an effect type makes the editor ask for the unit's values; the user then
// drags the panel's first row (PRE DELAY of the plate), and a while later the other surface sends the unit's whole
// parameter node with another PRE DELAY.
class OtherSurfaceNodeAfterAnEffectRequest : public OtherSurface, public ::testing::WithParamInterface<NodeCase>
{
protected:
    void TearDown() override
    {
        if (mc != nullptr)
            section().effectPage->showEffectWindow(0, false);
        OtherSurface::TearDown();
        root->fx[0]->type->setInt(0); // offline again: what the other tests of this process start from
    }
};

TEST_P(OtherSurfaceNodeAfterAnEffectRequest, LandsOverTheUsersDrag)
{
    constexpr int plate = 5; // type value of the plate reverb, whose first row is PRE DELAY
    initializePfactory();
    root->fx[0]->type->setInt(0); // offline, as the console has it
    ASSERT_NO_FATAL_FAILURE(start(false));
    ChannelEffect& page = *section().effectPage;
    page.showEffectWindow(0, true);
    settle();
    page.getTypeBox(0).setSelectedItemIndex(plate, juce::sendNotificationSync);
    ASSERT_EQ(root->fx[0]->type->getInt(), plate);
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            settle();
            for (const Received& r : readAll())
                if (r.peer != otherPeer && r.address == "/fx/1/par" && r.args.empty())
                    return true;
            return false;
        }))
        << "the editor did not ask for the unit's values";
    settle();
    mark();
    settle();

    Cparam* preDelay = root->fx[0]->par[0];
    auto* panel = dynamic_cast<FxPanel*>(page.getPanel(0));
    ASSERT_NE(panel, nullptr);
    FxRotary* knob = nullptr;
    for (int row = 0; row < panel->getWidgetCount() && knob == nullptr; ++row)
        if (panel->getBound(row) == preDelay)
            knob = panel->widgetAs<FxRotary>(row);
    ASSERT_NE(knob, nullptr) << "no knob for PRE DELAY";
    ASSERT_TRUE(knob->isShowing());
    juce::Slider& s = knob->slider;
    const juce::Point<int> centre = s.getLocalBounds().getCentre();
    mouse(s, centre, true);
    for (int k = 1; k <= 4; ++k)
    {
        mouse(s, centre - juce::Point<int>(0, 6 * k), true);
        settle();
    }
    mouse(s, centre - juce::Point<int>(0, 24), false);
    settle();
    ASSERT_FALSE(editorSets().empty());

    pumpFor(GetParam().laterMs);
    // The other surface's node: the console's values, PRE DELAY a quarter of its range away from the user's.
    auto store = parseDump(*emulator.command("dump /fx/1/par/"));
    const int top = preDelay->getMax();
    const int theirs = (preDelay->getInt() + top / 4) % (top + 1);
    std::vector<OscArg> args;
    for (int k = 1; k <= 64; ++k)
    {
        char address[32];
        std::snprintf(address, sizeof address, "/fx/1/par/%02d", k);
        const DumpValue& v = store.at(address);
        if (k == 1)
            args.push_back(OscArg::ofFloat(static_cast<float>(theirs) / static_cast<float>(top)));
        else if (v.tag == 'i')
            args.push_back(OscArg::ofInt(static_cast<int>(v.number)));
        else
            args.push_back(OscArg::ofFloat(static_cast<float>(v.number)));
    }
    sendOther("/fx/1/par", args);
    quiet();
    EXPECT_EQ(preDelay->getInt(), theirs) << "the other surface's PRE DELAY was dropped";
    std::vector<Cparam*> unit;
    for (int k = 0; k < 12; ++k)
        unit.push_back(root->fx[0]->par[k]);
    SCOPED_TRACE("the plate's values");
    EXPECT_EQ(countDiffering(unit, parseDump(*emulator.command("dump /fx/1/")), true), 0);
    EXPECT_EQ(static_cast<int>(s.getValue()), preDelay->getInt()) << "the knob shows another position";
    expectOnlyTheUsersSets({preDelay->getPath()}, {{root->fx[0]->type->getPath(), 1}});
}

INSTANTIATE_TEST_SUITE_P(SyncOff, OtherSurfaceNodeAfterAnEffectRequest,
                         ::testing::Values(NodeCase{"After600ms", 600}, NodeCase{"After5s", 5000}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Lost echoes: the user drags the fader, or clicks Mute, N times, and the console's echoes of all N are lost; then
// the other surface sets that leaf.
struct LostCase
{
    const char* name;
    bool mute; // else the fader
    int lost;
};

void PrintTo(const LostCase& c, std::ostream* os)
{
    *os << c.name;
}

class OtherSurfaceAfterLostEchoes : public OtherSurface, public ::testing::WithParamInterface<LostCase>
{
};

TEST_P(OtherSurfaceAfterLostEchoes, TheOtherSurfacesChangeLands)
{
    const LostCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(false));
    Cparam* leaf = c.mute ? on : fader;
    console("drop " + std::string(leaf->getPath()) + " " + std::to_string(c.lost));
    if (c.mute)
        for (int k = 0; k < c.lost; ++k)
            ASSERT_NO_FATAL_FAILURE(clickMute());
    else
        ASSERT_NO_FATAL_FAILURE(dragFader(c.lost));
    mark(); // the user's values have reached the console, and their echoes are lost
    int theirs = 0;
    if (c.mute)
        otherSetsOn(theirs = 1 - on->getInt());
    else
        otherSetsFader(theirs = positionOf(*fader, "-20"));
    ASSERT_NE(leaf->getInt(), theirs);
    quiet();
    EXPECT_EQ(c.mute ? consoleOn() : consoleFader(), theirs);
    EXPECT_EQ(leaf->getInt(), theirs) << "the other surface's change was missed";
    expectEditorHoldsConsole({fader, on}, c.name);
    expectOnlyTheUsersSets();
}

INSTANTIATE_TEST_SUITE_P(SyncOff, OtherSurfaceAfterLostEchoes,
                         ::testing::Values(LostCase{"Fader1Lost", false, 1}, LostCase{"Fader2Lost", false, 2},
                                           LostCase{"Fader3Lost", false, 3}, LostCase{"Mute1Lost", true, 1},
                                           LostCase{"Mute2Lost", true, 2}, LostCase{"Mute3Lost", true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A late echo overtaken: the console answers On 300 ms late; the user mutes, and 100 ms after the console has the
// mute, the other surface switches the strip on. The console's late echo of the mute is older than that.
TEST_F(OtherSurface, ALateEchoOvertakenByTheOtherSurfaceDoesNotUndoIt)
{
    ASSERT_NO_FATAL_FAILURE(start(false));
    ASSERT_EQ(on->getInt(), 1);
    console("delay /ch/01/mix/on 300");
    ASSERT_NO_FATAL_FAILURE(clickMute());
    mark();
    pumpFor(100);
    otherSetsOn(1);
    quiet();
    EXPECT_EQ(consoleOn(), 1);
    EXPECT_EQ(on->getInt(), 1) << "the late echo of the mute undid the other surface's change";
    expectEditorHoldsConsole({fader, on}, "after the late echo");
    expectOnlyTheUsersSets();
}

// --- What holds: the user's drag against the other surface's ramp of the same fader.
TEST_F(OtherSurface, ADragAgainstTheOtherSurfacesRampEndsWhereTheConsoleIs)
{
    ASSERT_NO_FATAL_FAILURE(start(false));
    pressFader();
    const int top = positionOf(*fader, "0");
    for (int k = 0; k < 30; ++k)
    {
        otherSetsFader(top - 20 * k); // the other surface pulls the fader down from 0 dB
        ASSERT_NO_FATAL_FAILURE(moveFader(3, false));
        pumpFor(20);
    }
    releaseFader();
    quiet();
    expectEditorHoldsConsole({fader, on}, "after the ramp");
    expectOnlyTheUsersSets();
}

// The other surface's whole mix node in the middle of a drag: the user's later positions are the console's fader,
// the node's On stays.
TEST_F(OtherSurface, AWholeNodeDuringADragLeavesTheEditorWithTheConsole)
{
    ASSERT_NO_FATAL_FAILURE(start(false));
    pressFader();
    ASSERT_NO_FATAL_FAILURE(moveFader(12));
    ASSERT_NO_FATAL_FAILURE(moveFader(12));
    const int theirOn = 1 - on->getInt();
    otherSendsMixNode(positionOf(*fader, "-20"), theirOn);
    ASSERT_TRUE(pumpUntil([&] { return on->getInt() == theirOn; })) << "the node did not arrive";
    ASSERT_NO_FATAL_FAILURE(moveFader(12));
    ASSERT_NO_FATAL_FAILURE(moveFader(12));
    releaseFader();
    quiet();
    EXPECT_EQ(on->getInt(), theirOn);
    expectEditorHoldsConsole(coveredBy("/ch/01/mix"), "after the node");
    expectOnlyTheUsersSets();
}

// A scene recall on the console (every leaf of strip 1 changed and pushed at once) in the middle of a drag.
TEST_F(OtherSurface, ASceneRecallDuringADragLeavesTheEditorWithTheConsole)
{
    ASSERT_NO_FATAL_FAILURE(start(false));
    std::vector<Cparam*> strip1;
    for (Cparam* p : coveredByNodes())
        if (std::string(p->getPath()).rfind("/ch/01/", 0) == 0)
            strip1.push_back(p);
    pressFader();
    ASSERT_NO_FATAL_FAILURE(moveFader(12));
    const int onBefore = on->getInt();
    const auto out = emulator.command("burst /ch/01/");
    ASSERT_TRUE(out.has_value());
    ASSERT_EQ(out->rfind("burst ", 0), 0u) << *out;
    EXPECT_GT(std::atoi(out->c_str() + 6), 50);
    ASSERT_TRUE(pumpUntil([&] { return on->getInt() != onBefore; })) << "the recall did not arrive";
    // Under the test display the pointer's real button is up: a window event there (a new strip colour repaints the
    // strip) can end the drag, where a real hand would still hold it. The hand takes hold again.
    if (!faderSlider().isMouseButtonDown())
        pressFader();
    ASSERT_NO_FATAL_FAILURE(moveFader(12));
    ASSERT_NO_FATAL_FAILURE(moveFader(12));
    releaseFader();
    quiet();
    expectEditorHoldsConsole(strip1, "after the recall");
    // A recall may switch the strip's Mute or retype nothing else the user set; the user sent only the fader.
    expectOnlyTheUsersSets();
}

// Fast drags with the console's echoes 0 to 150 ms late: the fader never jumps back under the user's hand and nothing
// is sent against the drag.
class OtherSurfaceFastDrag : public OtherSurface, public ::testing::WithParamInterface<int>
{
};

TEST_P(OtherSurfaceFastDrag, NeverJumpsBackAndEndsWithTheConsole)
{
    ASSERT_NO_FATAL_FAILURE(start(false));
    if (GetParam() > 0)
        console("delay /ch/01/mix/fader " + std::to_string(GetParam()));
    pressFader();
    double shown = faderSlider().getValue();
    for (int k = 0; k < 40; ++k)
    {
        ASSERT_NO_FATAL_FAILURE(moveFader(2, false));
        pumpFor(5);
        EXPECT_GE(faderSlider().getValue(), shown) << "the fader jumped back at move " << k;
        shown = faderSlider().getValue();
    }
    releaseFader();
    quiet();
    expectEditorHoldsConsole({fader, on}, "after the fast drag");
    expectOnlyTheUsersSets();
}

INSTANTIATE_TEST_SUITE_P(LateEchoes, OtherSurfaceFastDrag, ::testing::Values(0, 50, 100, 150),
                         [](const auto& info) { return "Late" + std::to_string(info.param) + "ms"; });

// PC -> Mixer on connecting, with the console's echo of one node lost: the pass sends the show, asks nothing in its
// place, and the editor keeps the show, which the console then holds; nothing but the show was sent.
TEST_F(OtherSurface, PcToMixerWithOneEchoLostKeepsTheShow)
{
    ASSERT_NO_FATAL_FAILURE(openEditor());
    const auto before = parseDump(*emulator.command("dump"));
    for (Cfxunit* u : root->fx)
        u->type->setInt(static_cast<int>(before.at(u->type->getPath()).number));
    std::vector<Cparam*> changed;
    for (Cparam* p : coveredByNodes())
        if (std::none_of(std::begin(root->fx), std::end(root->fx), [&](const Cfxunit* u) { return u->type == p; }))
            changed.push_back(p);
    scramble(changed);
    const auto covered = coveredByNodes();
    settle();
    const auto show = snapshot(covered);
    console("drop /ch/01/mix 1");
    root->localprefs->autosync->setInt(1);
    root->localprefs->syncdir->setInt(1);
    ASSERT_NO_FATAL_FAILURE(connect());
    quiet();
    EXPECT_EQ(snapshot(covered), show) << "the editor's show was overwritten";
    EXPECT_EQ(countDiffering(covered, parseDump(*emulator.command("dump")), true), 0);
    EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked.front().message;
    // Sent: each node of the show, whole, as many times as it needed; no leaf of its own, no request for a node.
    std::set<std::string> sent;
    for (const Received& r : readAll())
    {
        if (r.args.empty() && isNodePath(r.address))
            ; // the background cycle, which began after the pass
        else if (!allowedWhileLooking(r) && !isNodePath(r.address) && r.address != "/-action/setclock")
            ADD_FAILURE() << "the editor sent a value outside the show: " << r.text();
        if (!r.args.empty() && isNodePath(r.address))
            sent.insert(r.address);
    }
    EXPECT_EQ(static_cast<int>(sent.size()), syncpaths::numNodes) << "not every node of the show was sent";
}
} // namespace
} // namespace corvel::test
