// The whole editor in its main window against the emulator, driven through the window's peer as the mouse and the
// keyboard drive it: a combo box opened and closed without a choice, a click on a strip's Mute, tab changes by a
// click and by Shift+Right, with the keys that once reached the controls pressed after each; typing into a strip's
// value box while the console moves the fader; the automix weight pressed beside its thumb and dragged. The console
// receives exactly what the user's clicks, keys and typing write, and otherwise only what looking may send.
#include "e2e/editor_rig.h"

#include "app/MainWindow.h"
#include "controls/controls_fixture.h"
#include "controls/textbox.h"
#include "controls/valuetext.h"
#include "model/pfactory_console.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "model/pfactory_strip.h"
#include "pages/chaneq.h"
#include "pages/peq.h"
#include "surface/channelstrip.h"
#include "surface/fadersection.h"
#include "surface/surface_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace corvel::test
{
namespace
{
using MainWindow = VantorApplication::MainWindow;

constexpr int eqTab = 4, compTab = 5, fxTab = 8;

std::string pathOf(const Cparam* p)
{
    return p->getPath();
}

// A point of `page` where a press lands on the page itself or on what lies behind it, not on a control.
juce::Point<int> backgroundOf(juce::Component& page)
{
    juce::Component* top = page.getTopLevelComponent();
    for (int y = 4; y < page.getHeight(); y += 7)
        for (int x = 4; x < page.getWidth(); x += 7)
            if (juce::Component* hit = top->getComponentAt(top->getLocalPoint(&page, juce::Point<int>(x, y)));
                hit == &page || (hit != nullptr && hit->isParentOf(&page)))
                return {x, y};
    ADD_FAILURE() << "the page has no background";
    return {};
}

// The wire value of `fader` (its position over the last position) where its law puts `text`. Read from the law, so
// no parameter is written: a scratch parameter's change record would reach the queue after the scratch is gone.
double faderValueOf(const Cparam& fader, const char* text)
{
    int32_t position = 0;
    EXPECT_TRUE(fader.law().numberPosition(text, static_cast<int>(std::strlen(text)), position)) << text;
    return position / static_cast<double>(fader.getNumSteps() - 1);
}

class GesturesE2E : public EditorRig
{
protected:
    // The program's own main window (its command keys included) on a fresh state, offline, in front.
    void openMainWindow()
    {
        initializePfactory();
        local->busmaster->setInt(10);
        local->chan->selidx->setInt(0);
        main = std::make_unique<MainWindow>(juce::StringArray(), juce::File::getCurrentWorkingDirectory());
        main->handleUpdateNowIfNeeded();
        main->setFullScreen(false);
        main->setBounds(0, 0, 1160, 760);
        content = main->getMainContent();
        osc_comm->setDialogs(&dialogs);
        settle();
        ASSERT_TRUE(activate());
    }

    void TearDown() override
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        if (main != nullptr)
        {
            osc_comm->gooffline();
            osc_comm->setDialogs(nullptr);
            content->saveWindowsStates(false);
            main->closeButtonPressed();
            main.reset();
        }
        EditorRig::TearDown();
    }

    bool activate()
    {
        return pumpUntil(
            [&]
            {
                if (main->getPeer() != nullptr && main->getPeer()->isFocused())
                    return true;
                main->toFront(true);
                return false;
            });
    }

    // A press at `at` of `c`, moved by `by` pixels one pixel at a time, and released, through the window's peer.
    void press(juce::Component& c, juce::Point<int> at, juce::Point<int> by = {})
    {
        const juce::ModifierKeys down(juce::ModifierKeys::leftButtonModifier);
        clock = std::max(clock + 1000, juce::Time::currentTimeMillis());
        const auto send = [&](juce::Point<int> p, juce::ModifierKeys mods)
        {
            main->getPeer()->handleMouseEvent(
                juce::MouseInputSource::InputSourceType::mouse, main->getLocalPoint(&c, p).toFloat(), mods,
                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, clock++);
        };
        send(at, down);
        const int steps = std::max(std::abs(by.x), std::abs(by.y));
        for (int k = 1; k <= steps; ++k)
            send(at + by * k / steps, down);
        send(at + by, juce::ModifierKeys());
    }
    void press(juce::Component& c) { press(c, c.getLocalBounds().getCentre()); }
    void key(const juce::KeyPress& k) { main->getPeer()->handleKeyPress(k); }
    void key(int code, int mods = 0) { key(juce::KeyPress(code, juce::ModifierKeys(mods), 0)); }
    void type(const juce::String& text)
    {
        for (const juce::juce_wchar c : text)
            key(juce::KeyPress(static_cast<int>(c), juce::ModifierKeys(), c));
    }

    // Settles and takes what arrived: the datagrams that looking may not send, as texts.
    std::vector<Received> arrivedBeyondLooking()
    {
        settle();
        std::vector<Received> out;
        for (const Received& r : mark())
            if (!allowedWhileLooking(r))
                out.push_back(r);
        return out;
    }
    // What arrived beyond looking is exactly one message to `address`; its value.
    double onlyMessageTo(const std::string& address, const std::string& what)
    {
        const std::vector<Received> got = arrivedBeyondLooking();
        EXPECT_EQ(got.size(), 1u) << what << ": " << texts(got);
        if (got.size() != 1 || got[0].address != address || got[0].args.size() != 1)
        {
            ADD_FAILURE() << what << ": expected one " << address << ", got " << texts(got);
            return -1.0;
        }
        return std::stod(got[0].args[0]);
    }
    static std::string texts(const std::vector<Received>& got)
    {
        std::string t;
        for (const Received& r : got)
            t += r.text() + "; ";
        return t.empty() ? "nothing" : t;
    }
    void expectNothingBeyondLooking(const std::string& what)
    {
        const std::vector<Received> got = arrivedBeyondLooking();
        EXPECT_TRUE(got.empty()) << what << ": " << texts(got);
    }

    FaderSection& section() { return *content->faderSection; }
    void pressTab(int tab)
    {
        press(*section().pageTabs->getTabbedButtonBar().getTabButton(tab));
        ASSERT_TRUE(pumpUntil([&] { return local->chntab->getInt() == tab; }));
    }

    std::unique_ptr<MainWindow> main;
    MainContentComponent* content = nullptr;
    juce::int64 clock = 0;
};
} // namespace

TEST_F(GesturesE2E, TheConsoleGetsWhatTheUserClickedTypedAndPressedAndNothingElse)
{
    openMainWindow();
    ASSERT_NO_FATAL_FAILURE(connect());
    const int right = juce::KeyPress::rightKey;
    const int shift = juce::ModifierKeys::shiftModifier;

    // Band 1's Mode box opened and closed without a choice, then Right: the selection moves, nothing is written.
    pressTab(eqTab);
    expectNothingBeyondLooking("the EQ tab");
    xCombobox& mode = section().eqPage->getPeq().widgets().typeBox[0];
    ASSERT_EQ(mode.param, root->ch[0]->eq->band[0]->type);
    const int modeBefore = mode.param->getInt();
    press(mode);
    drainMessages();
    juce::PopupMenu::dismissAllActiveMenus();
    drainMessages();
    ASSERT_TRUE(activate());
    key(right);
    ASSERT_TRUE(pumpUntil([] { return local->chan->selidx->getInt() == 1; }));
    expectNothingBeyondLooking("Right after the Mode box");
    EXPECT_EQ(root->ch[0]->eq->band[0]->type->getInt(), modeBefore);

    // A click on strip 2's Mute writes it once; Return afterwards writes nothing.
    Cparam* on = root->ch[1]->mix->on;
    const int wasOn = on->getInt();
    press(section().getStrip(1)->getMute());
    EXPECT_EQ(onlyMessageTo(pathOf(on), "the Mute click"), 1 - wasOn);
    key(juce::KeyPress::returnKey);
    expectNothingBeyondLooking("Return after the Mute click");

    // Tab changes by a click and by Shift+Right, with Return and Right on each tab: only the selection moves.
    key(juce::KeyPress::escapeKey);
    ASSERT_TRUE(pumpUntil([] { return local->chntab->getInt() == 0; }));
    pressTab(eqTab);
    key(juce::KeyPress::returnKey);
    for (int tab = eqTab + 1; tab <= fxTab; ++tab)
    {
        key(right, shift);
        ASSERT_TRUE(pumpUntil([&] { return local->chntab->getInt() == tab; }));
        if (tab == compTab)
            key(juce::KeyPress::returnKey);
    }
    const int selected = local->chan->selidx->getInt();
    key(right);
    ASSERT_TRUE(pumpUntil([&] { return local->chan->selidx->getInt() == selected + 1; }));
    expectNothingBeyondLooking("the tab changes and their keys");

    // Strip 2's value box: "-5" typed, the console moves the fader, "5" typed, Return: the -55 typed is sent.
    ChannelStrip& strip = *section().getStrip(1);
    xTextbox& box = strip.getValueBox();
    Cparam* fader = root->ch[1]->mix->fader;
    ASSERT_EQ(box.param, fader);
    const auto consoleMovesFader = [&](const char* value)
    {
        const int before = fader->getInt();
        pushFromConsole(pathOf(fader) + " ,f " + value);
        ASSERT_TRUE(pumpUntil([&] { return fader->getInt() != before; }));
        settle();
    };
    press(box);
    ASSERT_TRUE(box.hasKeyboardFocus(false));
    type("-5");
    consoleMovesFader("0.3");
    type("5");
    key(juce::KeyPress::returnKey);
    EXPECT_NEAR(onlyMessageTo(pathOf(fader), "-55 typed around a console change"), faderValueOf(*fader, "-55"), 1e-6);

    // Focused with nothing typed: a console change shows wholly selected, and what is typed replaces it.
    consoleMovesFader("0.4");
    type("-40");
    key(juce::KeyPress::returnKey);
    EXPECT_NEAR(onlyMessageTo(pathOf(fader), "-40 typed over a console change"), faderValueOf(*fader, "-40"), 1e-6);

    // Escape after a console change shows the console's value and sends nothing; nor does leaving the box.
    type("-5");
    consoleMovesFader("0.5");
    key(juce::KeyPress::escapeKey);
    EXPECT_EQ(box.getText(), boxText(*fader, box.showUnit));
    juce::Component& page = *section().pageTabs->getCurrentContentComponent();
    press(page, backgroundOf(page));
    EXPECT_FALSE(box.hasKeyboardFocus(false));
    expectNothingBeyondLooking("Escape and leaving the box");

    // Strip 3's automix weight at 24 of 48: a press 20 px above the thumb and a 1-px move send nothing; a drag of 20
    // px up moves it by 20 x 48 / track length positions, one message each.
    Cparam* weight = root->ch[2]->automix->weight;
    pushFromConsole(pathOf(root->ch[2]->automix->group) + " ,i 1");
    pushFromConsole(pathOf(root->config->amixEnableX) + " ,i 1");
    pushFromConsole(pathOf(weight) + " ,f 0.5");
    juce::Slider& slider = section().getStrip(2)->getFader().getAmixSlider();
    ASSERT_TRUE(pumpUntil([&] { return slider.isShowing() && weight->getInt() == 24 && slider.getValue() == 24.0; }));
    expectNothingBeyondLooking("the console's automix settings");
    const double last = weight->getNumSteps() - 1;
    const double track = slider.getPositionOfValue(0.0) - slider.getPositionOfValue(last);
    const int x = slider.getWidth() / 2;
    const int thumb = static_cast<int>(slider.getPositionOfValue(24.0));
    press(slider, {x, std::max(1, thumb - 20)}, {0, -1});
    expectNothingBeyondLooking("a press beside the thumb and a 1-px move");
    EXPECT_EQ(weight->getInt(), 24);
    press(slider, {x, thumb}, {0, -20});
    settle();
    std::vector<double> sent;
    for (const Received& r : mark())
        if (r.address == pathOf(weight) && r.args.size() == 1)
            sent.push_back(std::stod(r.args[0]) * last);
        else
            EXPECT_TRUE(allowedWhileLooking(r)) << r.text();
    // The queue sends the latest of a burst of positions: each message is a step up from the one before.
    ASSERT_FALSE(sent.empty());
    EXPECT_NEAR(sent.back(), 24.0 + 20.0 * last / track, 1.0);
    EXPECT_NEAR(sent.back(), weight->getInt(), 1e-3);
    for (size_t k = 0; k < sent.size(); ++k)
        EXPECT_GT(sent[k], (k == 0 ? 24.0 : sent[k - 1]) + 0.5)
            << "the weight only rises, a position at a time or more";
}

// Ctrl+N opens the name editor for the selected strip, from the mixer tab and from the EQ tab, with a strip's value box
// focused and after the editor was closed again: opening an editor is a look, so neither its trigger nor the trigger's
// reset reaches the console.
TEST_F(GesturesE2E, CtrlNOpensTheNameEditorAndSendsNothing)
{
    openMainWindow();
    ASSERT_NO_FATAL_FAILURE(connect());
    const auto ctrlN = [&](int strip, const std::string& what)
    {
        ASSERT_TRUE(activate());
        key('n', juce::ModifierKeys::ctrlModifier);
        ASSERT_TRUE(pumpUntil([] { return shownNameEditor() != nullptr; })) << what;
        EXPECT_EQ(shownNameEditor()->getConfig(), root->ch[strip]->config) << what;
        EXPECT_EQ(root->action->editname->getInt(), 0) << what;
        expectNothingBeyondLooking(what);
        closeCallOuts();
        ASSERT_EQ(shownNameEditor(), nullptr) << what;
        expectNothingBeyondLooking(what + ", closed");
    };
    ctrlN(0, "Ctrl+N on the mixer tab");
    ctrlN(0, "Ctrl+N again");
    pressTab(eqTab);
    key(juce::KeyPress::rightKey);
    ASSERT_TRUE(pumpUntil([] { return local->chan->selidx->getInt() == 1; }));
    settle();
    mark();
    ctrlN(1, "Ctrl+N on the EQ tab");
    press(section().getStrip(2)->getValueBox());
    ASSERT_TRUE(section().getStrip(2)->getValueBox().hasKeyboardFocus(false));
    ctrlN(1, "Ctrl+N with a value box focused");
}
} // namespace corvel::test
