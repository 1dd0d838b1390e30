// The user's history in the real main window, driven through the windows' peers as the mouse and the keyboard drive
// it: a fader drag undone by Ctrl+Z and done again by Ctrl+Shift+Z; a scene load undone whole; Shift+M undone, and a
// held Shift+Up's repeats undone as one; Ctrl+Z in a text box being typed in undoing the typing only; the History
// window's rows, a double-click on an older row, the row's button, and the list taking no keyboard focus (with
// screenshots); a user mapping that takes Ctrl+Z; and a write of the GUI thread outside every scope failing the check.
#include "app/main_window_fixture.h"

#include "app/HistoryWindow.h"
#include "app/KeymapComponent.h"
#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "app/ShellHistory.h"
#include "controls/controls_fixture.h"
#include "controls/fadercontrol.h"
#include "controls/keyfocus.h"
#include "controls/textbox.h"
#include "link/OscCom.h"
#include "link/link_test_support.h"
#include "model/fresh_root.h"
#include "model/history.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/mixer.h"
#include "surface/channelstrip.h"
#include "surface/mixerstrip.h"
#include "surface/fadersection.h"
#include "support/GuiTestSupport.h"
#include "utility/file_dialogs_fixture.h"
#include "utility/preset.h"

#include <gtest/gtest.h>

#include <functional>

using corvel::test::MainWindowTest;

namespace
{
const juce::KeyPress ctrlZ('z', juce::ModifierKeys::ctrlModifier, 0);
const juce::KeyPress ctrlShiftZ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0);
const juce::KeyPress shiftF5(juce::KeyPress::F5Key, juce::ModifierKeys::shiftModifier, 0);

// The real main window, in front with the keyboard focus; a start makes no step of the user.
class HistoryShellTest : public MainWindowTest
{
protected:
    HistoryShellTest()
    {
        EXPECT_EQ(history().numRows(), 0) << "a start, its refreshes and its records are no step of the user";
    }
    ~HistoryShellTest() override
    {
        if (juce::DocumentWindow* w = shell().getWindow())
            w->closeButtonPressed();
    }

    ShellHistory& shell() { return *mc->userHistory; }
    Chistory& history() { return shell().history(); }

    // One event of the left button at `at` of `c`, through its window's peer.
    void mouse(juce::Component& c, juce::Point<int> at, bool down)
    {
        juce::Component* top = c.getTopLevelComponent();
        ASSERT_NE(top->getPeer(), nullptr);
        top->getPeer()->handleMouseEvent(
            juce::MouseInputSource::InputSourceType::mouse, top->getLocalPoint(&c, at).toFloat(),
            down ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, clock++);
    }
    // A press at `at`, moved by `by` a pixel at a time, and released; a second after the event before, so two presses
    // never make a double click.
    void press(juce::Component& c, juce::Point<int> at, juce::Point<int> by = {})
    {
        clock = std::max(clock + 1000, juce::Time::currentTimeMillis());
        mouse(c, at, true);
        const int steps = std::max(std::abs(by.x), std::abs(by.y));
        for (int k = 1; k <= steps; ++k)
            mouse(c, at + by * k / steps, true);
        mouse(c, at + by, false);
    }
    void press(juce::Component& c) { press(c, c.getLocalBounds().getCentre()); }
    // A tick of the mouse wheel over `at` of `c`, a tenth of a second after the event before.
    void wheel(juce::Component& c, juce::Point<int> at, float deltaY)
    {
        clock += 100;
        juce::MouseWheelDetails w{};
        w.deltaY = deltaY;
        juce::Component* top = c.getTopLevelComponent();
        top->getPeer()->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse,
                                         top->getLocalPoint(&c, at).toFloat(), clock++, w);
    }
    // A press with Alt held, and its release (the window system keeps the keys' state, the peer reads it).
    void altClick(juce::Component& c, juce::Point<int> at)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::altModifier);
        press(c, at);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    }
    void doubleClick(juce::Component& c, juce::Point<int> at)
    {
        clock = std::max(clock + 1000, juce::Time::currentTimeMillis());
        for (int k = 0; k < 2; ++k)
        {
            mouse(c, at, true);
            mouse(c, at, false);
        }
    }

    // A key as the window system delivers it, to the window holding the focus; `release` lets go of it afterwards
    // (without, the next press of the same key is a repeat).
    static void key(const juce::KeyPress& k, bool release = true)
    {
        juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
        juce::ComponentPeer* peer = focused != nullptr ? focused->getPeer() : nullptr;
        ASSERT_NE(peer, nullptr);
        peer->handleKeyPress(k);
        // The key may have closed the window it went to.
        focused = juce::Component::getCurrentlyFocusedComponent();
        if (release && focused != nullptr && focused->getPeer() != nullptr)
            focused->getPeer()->handleKeyUpOrDown(false);
    }
    static void type(const juce::String& text)
    {
        for (const juce::juce_wchar c : text)
            key(juce::KeyPress(static_cast<int>(c), juce::ModifierKeys(), c));
    }

    // Everything the gestures, keys and undos queued has been applied and handed to the pages.
    bool settle() { return drainQueue() && drainQueue(); }

    ChannelStrip& strip(int k) { return *mc->faderSection->getStrip(k); }

    // A drag of strip `k`'s fader from its thumb, `up` pixels.
    void dragFader(int k, int up)
    {
        juce::Slider& s = strip(k).getFader().getValueSlider();
        const juce::Point<int> grip(s.getWidth() / 2, static_cast<int>(s.getPositionOfValue(s.getValue())));
        press(s, grip, {0, -up});
    }

    // The texts of the rows the History window shows, newest first.
    juce::StringArray rowLines()
    {
        juce::StringArray lines;
        HistoryPanel& panel = shell().getPanel();
        panel.refresh();
        for (int r = 0; panel.rowAt(r) != nullptr; ++r)
            lines.add(historyRowText(*panel.rowAt(r)).line());
        return lines;
    }

    juce::int64 clock = 0;
};
} // namespace

// A drag is one step: Ctrl+Z puts the fader back where the press found it, Ctrl+Shift+Z where the release left it,
// and the strip shows each.
TEST_F(HistoryShellTest, AFaderDragIsUndoneAndRedoneByTheKeys)
{
    Cparam* fader = root->ch[2]->mix->fader;
    juce::Slider& slider = strip(2).getFader().getValueSlider();
    const int before = fader->getInt();
    const int rows = history().numRows();
    dragFader(2, 40);
    ASSERT_TRUE(settle());
    const int after = fader->getInt();
    ASSERT_GT(after, before) << "the drag moved the fader";
    EXPECT_EQ(history().numRows(), rows + 1) << "a drag is one step";
    EXPECT_EQ(rowLines()[0], "Chan 03 Fader " + historyValueText(fader->law(), before) + " -> " +
                                 historyValueText(fader->law(), after));

    key(ctrlZ);
    ASSERT_TRUE(settle());
    EXPECT_EQ(fader->getInt(), before);
    EXPECT_EQ(static_cast<int>(slider.getValue()), before) << "the strip shows the undone position";
    key(ctrlShiftZ);
    ASSERT_TRUE(settle());
    EXPECT_EQ(fader->getInt(), after);
    EXPECT_EQ(static_cast<int>(slider.getValue()), after);
    EXPECT_EQ(history().numRows(), rows + 1) << "undo and redo record no step of their own";
    EXPECT_EQ(history().uncheckedWrites(), 0);
}

// Each kind of gesture is one step that Ctrl+Z undoes whole and Ctrl+Shift+Z does again: wheel ticks on one fader, a
// double-click and an Alt-click reset of a pan, a click on a switch, a paste onto a strip.
TEST_F(HistoryShellTest, EveryKindOfGestureIsOneStepUndoneAndRedone)
{
    // The Mixer tab is shown, so its page is there to be played.
    mc->faderSection->pageTabs->setCurrentTabIndex(0, true);
    ASSERT_TRUE(settle());
    ASSERT_NE(mc->faderSection->mixerPage, nullptr);
    xFader* pan = mc->faderSection->mixerPage->column(5).getPanFader();
    ASSERT_NE(pan, nullptr);
    struct sCase
    {
        const char* what;
        std::vector<Cparam*> leaves;
        std::function<void()> gesture;
    };
    const sCase cases[] = {
        {"three wheel ticks on a fader",
         {root->ch[3]->mix->fader},
         [&]
         {
             juce::Slider& s = strip(3).getFader().getValueSlider();
             for (int k = 0; k < 3; ++k)
                 wheel(s, s.getLocalBounds().getCentre(), 0.25f);
         }},
        {"a double-click reset of a pan",
         {root->ch[5]->mix->pan},
         [&] { doubleClick(*pan, pan->getLocalBounds().getCentre()); }},
        {"an Alt-click reset of a pan",
         {root->ch[5]->mix->pan},
         [&] { altClick(*pan, pan->getLocalBounds().getCentre()); }},
        {"a click on Mute", {root->ch[6]->mix->on}, [&] { press(strip(6).getMute()); }},
        {"a paste onto a strip",
         {root->ch[11]->mix->fader, root->ch[11]->mix->pan, root->ch[11]->config->color},
         [&]
         {
             for (Cparam* section : local->chan->pastescope)
                 section->setInt(1);
             local->chan->selidx->setInt(10);
             preset->copy(0);
             local->chan->selidx->setInt(11);
             preset->paste();
         }},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            const ChistoryScope given(ChistoryScope::Tkind::notRecorded);
            root->ch[5]->mix->pan->setInt(10);
            root->ch[10]->mix->fader->setInt(800);
            root->ch[10]->mix->pan->setInt(70);
            root->ch[10]->config->color->setInt(3);
            root->ch[11]->mix->fader->setInt(100);
            root->ch[11]->mix->pan->setInt(20);
            root->ch[11]->config->color->setInt(5);
        }
        ASSERT_TRUE(settle());
        std::vector<int> before;
        for (const Cparam* p : c.leaves)
            before.push_back(p->getInt());
        const int rows = history().numRows();
        c.gesture();
        ASSERT_TRUE(runUntil([&] { return c.leaves[0]->getInt() != before[0]; })) << "the gesture changed nothing";
        ASSERT_TRUE(settle());
        std::vector<int> after;
        for (const Cparam* p : c.leaves)
            after.push_back(p->getInt());
        EXPECT_EQ(history().numRows(), rows + 1) << "one step";
        ASSERT_TRUE(activate(*window));
        key(ctrlZ);
        ASSERT_TRUE(settle());
        for (size_t k = 0; k < c.leaves.size(); ++k)
            EXPECT_EQ(c.leaves[k]->getInt(), before[k]) << c.leaves[k]->getPath() << " undone";
        key(ctrlShiftZ);
        ASSERT_TRUE(settle());
        for (size_t k = 0; k < c.leaves.size(); ++k)
            EXPECT_EQ(c.leaves[k]->getInt(), after[k]) << c.leaves[k]->getPath() << " redone";
    }
    EXPECT_EQ(history().uncheckedWrites(), 0);
}

// A scene load is one step of many leaves, the effect type it changed with them: Ctrl+Z puts back every leaf, the
// effect rows the type replaced included.
TEST_F(HistoryShellTest, ASceneLoadIsUndoneWhole)
{
    corvel::test::ScriptedFileDialogs files;
    const auto set = [](Cparam* p, int position)
    {
        p->setInt(position);
        ASSERT_EQ(p->getInt(), position);
    };
    set(root->ch[0]->mix->fader, 300);
    set(root->ch[5]->mix->pan, 10);
    set(root->bus[1]->mix->on, 0);
    set(root->fx[0]->type, 0);
    ASSERT_TRUE(settle());
    const juce::File scene = home.folder().getChildFile("Sunday.scn");
    files.answerWith(scene);
    preset->saveScene("");
    ASSERT_TRUE(scene.existsAsFile());

    set(root->ch[0]->mix->fader, 700);
    set(root->ch[5]->mix->pan, 40);
    set(root->bus[1]->mix->on, 1);
    set(root->fx[0]->type, 10);
    set(root->fx[0]->par[0], 5);
    ASSERT_TRUE(settle());
    const std::string beforeLoad = corvel::test::dumpOf(*root);
    preset->loadScene();
    ASSERT_TRUE(runUntil([&] { return root->ch[0]->mix->fader->getInt() == 300 && root->fx[0]->type->getInt() == 0; }));
    ASSERT_TRUE(runUntil([&] { return history().rows(0, 1).at(0).label == "Scene 'Sunday' loaded"; }));
    ASSERT_TRUE(settle());
    const sHistoryRowView load = history().rows(0, 1)[0];
    EXPECT_EQ(load.values, 4) << "the leaves the load changed; the effect rows it left as they were not counted";
    EXPECT_EQ(rowLines()[0], "Scene 'Sunday' loaded, " + juce::String(load.values) + " values");

    key(ctrlZ);
    ASSERT_TRUE(settle());
    EXPECT_EQ(corvel::test::dumpOf(*root), beforeLoad) << "every leaf is back";
    EXPECT_EQ(root->fx[0]->par[0]->getInt(), 5) << "the rows of the replaced type are back";
    key(ctrlShiftZ);
    ASSERT_TRUE(settle());
    EXPECT_EQ(root->ch[0]->mix->fader->getInt(), 300);
    EXPECT_EQ(root->fx[0]->type->getInt(), 0);
}

// Shift+M is a step; a held Shift+Up's repeats are one step, a Shift+Up pressed again another.
TEST_F(HistoryShellTest, KeyCommandsAreUndoneAndAHeldKeyIsOneStep)
{
    local->chan->selidx->setInt(4);
    local->busmaster->setInt(10);
    ASSERT_TRUE(settle());
    Cparam* on = root->ch[4]->mix->on;
    Cparam* fader = root->ch[4]->mix->fader;
    const int wasOn = on->getInt();
    const juce::KeyPress shiftM('m', juce::ModifierKeys::shiftModifier, 0);
    key(shiftM);
    ASSERT_TRUE(settle());
    ASSERT_EQ(on->getInt(), 1 - wasOn);
    key(ctrlZ);
    ASSERT_TRUE(settle());
    EXPECT_EQ(on->getInt(), wasOn) << "Shift+M undone";

    const juce::KeyPress shiftUp(juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0);
    const int start = fader->getInt();
    key(shiftUp);
    ASSERT_TRUE(settle());
    const int once = fader->getInt();
    for (int k = 0; k < 4; ++k)
        key(shiftUp, k == 3); // held: repeats, released after the last
    ASSERT_TRUE(settle());
    ASSERT_GT(fader->getInt(), once);
    key(ctrlZ);
    ASSERT_TRUE(settle());
    EXPECT_EQ(fader->getInt(), once) << "the held key's repeats are one step";
    key(ctrlZ);
    ASSERT_TRUE(settle());
    EXPECT_EQ(fader->getInt(), start);
    EXPECT_EQ(on->getInt(), wasOn) << "the step before stays undone";
}

// While a value box is being typed in, Ctrl+Z undoes the typing and nothing else; Ctrl+Shift+Z types it again; with
// nothing typed they still reach no command.
TEST_F(HistoryShellTest, CtrlZInATextBoxBeingTypedInUndoesTheTypingOnly)
{
    Cparam* fader = root->ch[1]->mix->fader;
    Cparam* on = root->ch[1]->mix->on;
    local->chan->selidx->setInt(1);
    ASSERT_TRUE(settle());
    const int wasOn = on->getInt();
    key(juce::KeyPress('m', juce::ModifierKeys::shiftModifier, 0));
    ASSERT_TRUE(settle());
    ASSERT_EQ(on->getInt(), 1 - wasOn);

    xTextbox& box = strip(1).getValueBox();
    ASSERT_EQ(box.param, fader);
    const int position = fader->getInt();
    const juce::String shown = box.getText();
    press(box);
    ASSERT_TRUE(box.hasKeyboardFocus(false));
    type("-12");
    ASSERT_TRUE(box.isTyping());
    key(ctrlZ);
    ASSERT_TRUE(settle());
    EXPECT_EQ(box.getText().toStdString(), shown.toStdString()) << "the typing is undone";
    EXPECT_EQ(on->getInt(), 1 - wasOn) << "the change before is not";
    EXPECT_EQ(fader->getInt(), position);
    key(ctrlShiftZ);
    EXPECT_EQ(box.getText().toStdString(), "-12") << "and typed again";
    key(juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_FALSE(box.isTyping());
    key(ctrlZ);
    ASSERT_TRUE(settle());
    EXPECT_EQ(on->getInt(), 1 - wasOn) << "a focused box keeps the undo keys from the commands";
    EXPECT_EQ(fader->getInt(), position);

    // Typed and committed, the text is a step of its own.
    type("-20");
    key(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(settle());
    const int typed = fader->getInt();
    ASSERT_NE(typed, position);
    // A press on the tab shown leaves the box.
    juce::TabbedComponent& tabs = *mc->faderSection->pageTabs;
    press(*tabs.getTabbedButtonBar().getTabButton(tabs.getCurrentTabIndex()));
    ASSERT_FALSE(box.hasKeyboardFocus(false));
    key(ctrlZ);
    ASSERT_TRUE(settle());
    EXPECT_EQ(fader->getInt(), position) << "the commit undone";
    EXPECT_EQ(on->getInt(), 1 - wasOn);
}

// Shift+F5 opens the History window: newest row at the top, its time, target, parameter and change; a divider row;
// undone rows drawn faint with a Redo button. A double-click on an older row undoes back to it; a click on a row's
// button redoes back to it; selecting and looking write nothing, and the list never takes the keyboard focus.
TEST_F(HistoryShellTest, TheHistoryWindowShowsTheRowsAndGoesBackToARow)
{
    Cparam* fader = root->ch[0]->mix->fader;
    Cparam* on = root->ch[0]->mix->on;
    Cparam* pan = root->ch[3]->mix->pan;
    fader->setInt(400);
    on->setInt(1);
    pan->setInt(25);
    ASSERT_TRUE(settle());
    const int rows = history().numRows();
    dragFader(0, 30);
    ASSERT_TRUE(settle());
    const int dragged = fader->getInt();
    press(strip(0).getMute());
    ASSERT_TRUE(settle());
    ASSERT_EQ(on->getInt(), 0);
    history().addDivider(Thistoryrow::mixerToPc);
    pan->setInt(40); // a step as a control's handler makes it
    ASSERT_TRUE(settle());
    ASSERT_EQ(history().numRows(), rows + 4);

    key(shiftF5);
    juce::DocumentWindow* w = shell().getWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(runUntil([&] { return w->isShowing(); }));
    EXPECT_EQ(w->getName(), "History");
    const juce::StringArray lines = rowLines();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "Chan 04 Pan " + historyValueText(pan->law(), 25) + " -> " + historyValueText(pan->law(), 40));
    EXPECT_EQ(lines[1], "Mixer -> PC");
    EXPECT_EQ(lines[2], "Chan 01 On ON -> OFF");
    EXPECT_TRUE(lines[3].startsWith("Chan 01 Fader ")) << lines[3];
    EXPECT_EQ(local->history->actpage->getInt(), 1) << "its open flag is kept in the local tree";

    juce::ListBox& list = shell().getPanel().getList();
    // A point of row `r` in the list: `x` from the row's left, or the middle of the row's button.
    const auto inRow = [&](int r, int x = -1)
    {
        const juce::Rectangle<int> row = list.getRowPosition(r, true);
        return x >= 0 ? row.getPosition() + juce::Point<int>(x, row.getHeight() / 2)
                      : row.getPosition() + shell().getPanel().buttonArea(list.getVisibleRowWidth()).getCentre();
    };
    corvel::test::drainMessages();
    EXPECT_TRUE(corvel::test::saveSnapshotPng(*w, "history_window.png"));
    const juce::Image shot = w->createComponentSnapshot(w->getLocalBounds(), true, 1.0f);
    const juce::Rectangle<int> firstRow = w->getLocalArea(&list, list.getRowPosition(0, true));
    EXPECT_GT(corvel::test::countPixels(shot, firstRow, corvel::test::isLight), 60) << "the row's texts are drawn";
    const juce::Rectangle<int> button = w->getLocalArea(
        &list, shell().getPanel().buttonArea(list.getVisibleRowWidth()) + list.getRowPosition(0, true).getPosition());
    EXPECT_GT(corvel::test::countPixels(shot, button, corvel::test::isBluish), 20) << "the row's Undo button is drawn";

    // A click selects; it writes nothing and leaves the keyboard focus with the window.
    press(list, inRow(2, 20));
    ASSERT_TRUE(settle());
    EXPECT_EQ(list.getSelectedRow(), 2);
    EXPECT_EQ(on->getInt(), 0);
    EXPECT_EQ(pan->getInt(), 40);
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    EXPECT_TRUE(focused == w || focused == w->getContentComponent()) << "the list took the keyboard focus";

    // A double-click on the oldest of the three steps undoes them all, newest first, passing the divider.
    doubleClick(list, inRow(3, 20));
    ASSERT_TRUE(settle());
    EXPECT_EQ(pan->getInt(), 25);
    EXPECT_EQ(on->getInt(), 1);
    EXPECT_EQ(fader->getInt(), 400);
    ASSERT_EQ(history().rows(0, 4)[3].state, Thistorystate::undone);
    corvel::test::drainMessages();
    EXPECT_TRUE(corvel::test::saveSnapshotPng(*w, "history_window_undone.png"));
    const juce::Image undoneShot = w->createComponentSnapshot(w->getLocalBounds(), true, 1.0f);
    EXPECT_LT(corvel::test::countPixels(undoneShot, firstRow, corvel::test::isLight),
              corvel::test::countPixels(shot, firstRow, corvel::test::isLight) / 2)
        << "an undone row is drawn faint";

    // The button of the second step redoes back to it: the drag and the Mute click.
    press(list, inRow(2));
    ASSERT_TRUE(settle());
    EXPECT_EQ(fader->getInt(), dragged);
    EXPECT_EQ(on->getInt(), 0);
    EXPECT_EQ(pan->getInt(), 25) << "the newer step stays undone";
    EXPECT_EQ(history().uncheckedWrites(), 0);

    // Shift+F5 from the window closes it.
    ASSERT_TRUE(activate(*w));
    key(shiftF5);
    ASSERT_TRUE(runUntil([&] { return shell().getWindow() == nullptr; }));
    EXPECT_EQ(local->history->actpage->getInt(), 0);
}

// An undo that finds a leaf changed since leaves it and says so, in the window's status line while it is open, else
// in a bubble over the main window that goes by itself.
TEST_F(HistoryShellTest, AnUndoThatLeftALeafSaysSo)
{
    Cparam* fader = root->ch[6]->mix->fader;
    Cparam* pan = root->ch[6]->mix->pan;
    fader->setInt(200);
    pan->setInt(10);
    ASSERT_TRUE(settle());
    {
        const CuserGesture one;
        fader->setInt(600);
        pan->setInt(30);
    }
    {
        const CmixerScope console(advanceChangeClock()); // the console moves the pan
        pan->storePosition(35);
    }
    key(ctrlZ);
    ASSERT_TRUE(settle());
    EXPECT_EQ(fader->getInt(), 200);
    EXPECT_EQ(pan->getInt(), 35);
    ASSERT_TRUE(runUntil([&] { return shell().getBubble() != nullptr; }));
    EXPECT_EQ(shell().getBubbleText(),
              juce::String::fromUTF8("Undo: Chan 07 Fader \xe2\x80\x94 1 of 2 values changed since, left as it is"));
    EXPECT_TRUE(corvel::test::saveSnapshotPng(*mc, "history_bubble.png"));
    const juce::Image shot = mc->createComponentSnapshot(mc->getLocalBounds(), true, 1.0f);
    const juce::Rectangle<int> bubble = mc->getLocalArea(shell().getBubble(), shell().getBubble()->getLocalBounds());
    EXPECT_GT(bubble.getWidth(), 300) << "the line fits";
    EXPECT_GT(corvel::test::countPixels(shot, bubble, corvel::test::isLight), 200) << "its text is drawn";
    EXPECT_GT(corvel::test::countPixels(shot, bubble, [](juce::Colour c) { return c.getBrightness() < 0.2f; }),
              bubble.getWidth() * bubble.getHeight() / 3)
        << "on a dark ground";
    ASSERT_TRUE(runUntil([&] { return shell().getBubble() == nullptr; }, ShellHistory::bubbleMs + 5000))
        << "the bubble goes by itself";

    key(ctrlShiftZ);
    ASSERT_TRUE(settle());
    shell().showWindow();
    key(ctrlShiftZ);
    ASSERT_TRUE(settle());
    EXPECT_EQ(shell().getPanel().getStatus(), "Nothing to redo");
    EXPECT_EQ(shell().getBubble(), nullptr) << "with the window open the status line says it";
}

// A user mapping that gives Ctrl+Z to another command takes it from Undo: the key then runs that command only.
TEST_F(HistoryShellTest, AUserMappingThatTakesCtrlZTakesItFromUndo)
{
    juce::KeyPressMappingSet mappings(*getMainApplicationCommandManager());
    mappings.resetToDefaultMappings();
    mappings.addKeyPress(cmd::mute, ctrlZ);
    releaseTakenHistoryKeys(mappings);
    EXPECT_FALSE(mappings.getKeyPressesAssignedToCommand(cmd::undo).contains(ctrlZ));
    EXPECT_TRUE(mappings.getKeyPressesAssignedToCommand(cmd::mute).contains(ctrlZ));
    EXPECT_TRUE(mappings.getKeyPressesAssignedToCommand(cmd::redo).contains(ctrlShiftZ)) << "Redo keeps its key";

    // Through the key-map file the program reads at start.
    juce::KeyPressMappingSet& live = *getMainApplicationCommandManager()->getKeyMappings();
    const std::unique_ptr<juce::XmlElement> xml = mappings.createXml(true);
    live.restoreFromXml(*xml);
    releaseTakenHistoryKeys(live);
    local->chan->selidx->setInt(8);
    ASSERT_TRUE(settle());
    Cparam* on = root->ch[8]->mix->on;
    const int wasOn = on->getInt();
    key(ctrlZ);
    ASSERT_TRUE(settle());
    EXPECT_EQ(on->getInt(), 1 - wasOn) << "Ctrl+Z mutes, and undoes nothing";
    live.resetToDefaultMappings();
}

// A write of the GUI thread outside every scope fails the check and is no step: here a Mute clicked while the
// history is installed but no shell holds the user's scope.
TEST_F(HistoryShellTest, AWriteOutsideEveryScopeFailsTheCheck)
{
    ASSERT_TRUE(drainQueue()); // the queue thread holds no record that reaches the history being replaced
    mc->userHistory.reset();
    Chistory bare;
    Chistory::install(&bare);
    Cparam* on = root->ch[9]->mix->on;
    const int wasOn = on->getInt();
    press(strip(9).getMute());
    EXPECT_EQ(on->getInt(), 1 - wasOn);
    EXPECT_GE(bare.uncheckedWrites(), 1) << "the click's write is outside every scope";
    bare.closeGesture();
    EXPECT_EQ(bare.numRows(), 0);
    {
        const ChistoryScope notRecorded(ChistoryScope::Tkind::notRecorded);
        const int before = bare.uncheckedWrites();
        on->flip();
        EXPECT_EQ(bare.uncheckedWrites(), before) << "a refresh's write is no fault";
    }
    Chistory::install(nullptr);
    mc->userHistory = std::make_unique<ShellHistory>(*mc);
    ASSERT_TRUE(drainQueue());
}
