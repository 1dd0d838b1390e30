// The keyboard focus in the whole editor, driven through the windows' peers as the mouse and the keyboard drive it.
// In every tab, window and effect editor only text boxes and the focus homes want the focus. After a press on each
// kind of control of every channel page and of a strip, on a page's background, after a tab change by a click,
// Shift+Left/Right or Escape, and after a text box was left by a press elsewhere, every key of the key map and Return,
// Space, Tab, Page Up/Down and Up/Down reach the window's key listeners with nothing written on their way, and a key
// that runs its command writes only what the command writes; Escape selects the Mixer tab. In the Setup and In/Out
// windows the same presses leave Shift+Left/Right stepping the module's tabs; in the effect editor and the other
// windows every key reaches the window and Escape closes it. A focused box keeps its typing through a rebinding,
// commits when hidden, and is the only control that looks focused (screenshots).
#include "app/main_window_fixture.h"

#include "app/KeymapComponent.h"
#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "app/ShellHistory.h"
#include "app/modules.h"
#include "controls/keyfocus.h"
#include "controls/textbox.h"
#include "effects/fx.h"
#include "link/link_test_support.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/chaneq.h"
#include "pages/peq.h"
#include "surface/channelstrip.h"
#include "surface/fadersection.h"
#include "surface/namefield.h"
#include "surface/surface_fixture.h"
#include "support/GuiTestSupport.h"
#include "utility/file_dialogs_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using corvel::test::MainWindowTest;

namespace
{
juce::String describe(const juce::Component* c)
{
    if (c == nullptr)
        return "nothing";
    juce::String d = typeid(*c).name();
    d << " \"" << c->getName() << "\"";
    for (const juce::Component* p = c->getParentComponent(); p != nullptr; p = p->getParentComponent())
        if (p->getName().isNotEmpty())
        {
            d << " in " << p->getName();
            break;
        }
    return d;
}

// The showing components below `top` (itself included) that want the keyboard focus and are neither a typing box nor
// one of `homes`, one line each.
std::string focusTakers(juce::Component& top, const std::set<const juce::Component*>& homes)
{
    juce::StringArray out;
    std::function<void(juce::Component&)> walk = [&](juce::Component& c)
    {
        if (!c.isShowing())
            return;
        if (c.getWantsKeyboardFocus() && !keyfocus::isTypingBox(c) && homes.count(&c) == 0)
            out.add(describe(&c));
        for (juce::Component* child : c.getChildren())
            walk(*child);
    };
    walk(top);
    out.removeDuplicates(false);
    return out.joinIntoString("\n").toStdString();
}

bool isControl(const juce::Component& c)
{
    return dynamic_cast<const juce::Button*>(&c) != nullptr || dynamic_cast<const juce::ComboBox*>(&c) != nullptr ||
           dynamic_cast<const juce::Slider*>(&c) != nullptr || dynamic_cast<const juce::TextEditor*>(&c) != nullptr ||
           dynamic_cast<const juce::ListBox*>(&c) != nullptr;
}

// Whether a press at the centre of `c` lands on `c` (or inside it) in its window.
bool pressable(juce::Component& c)
{
    juce::Component* top = c.getTopLevelComponent();
    if (!c.isShowing() || !c.isEnabled() || c.getWidth() < 2 || c.getHeight() < 2 || top == nullptr)
        return false;
    const juce::Point<int> at = top->getLocalPoint(&c, c.getLocalBounds().getCentre());
    juce::Component* hit = top->getComponentAt(at);
    return hit == &c || c.isParentOf(hit);
}

// The first pressable control of each kind (its class) below `area`, outside `skip`.
std::vector<juce::Component*> oneOfEachKind(juce::Component& area, const juce::Component* skip = nullptr)
{
    std::set<std::string> kinds;
    std::vector<juce::Component*> out;
    std::function<void(juce::Component&)> walk = [&](juce::Component& c)
    {
        if (!c.isShowing() || &c == skip)
            return;
        if (isControl(c))
        {
            if (pressable(c) && kinds.insert(typeid(c).name()).second)
                out.push_back(&c);
            return;
        }
        for (juce::Component* child : c.getChildren())
            walk(*child);
    };
    walk(area);
    return out;
}

// A point of `area` where a press lands on no control: on `area` itself, on a plain component inside it (a strip's
// face; a name field, which selects and opens the name editor, is not plain) or, where `area` lets presses through,
// on what lies behind it; (-1, -1) when there is none.
juce::Point<int> backgroundOf(juce::Component& area)
{
    juce::Component* top = area.getTopLevelComponent();
    const auto plain = [&](juce::Component* hit)
    {
        if (hit == nullptr)
            return false;
        for (juce::Component* c = hit; c != nullptr; c = c->getParentComponent())
            if (isControl(*c) || dynamic_cast<NameField*>(c) != nullptr)
                return false;
        return hit == &area || area.isParentOf(hit) || hit->isParentOf(&area);
    };
    for (int y = 4; y < area.getHeight(); y += 7)
        for (int x = 4; x < area.getWidth(); x += 7)
            if (plain(top->getComponentAt(top->getLocalPoint(&area, juce::Point<int>(x, y)))))
                return {x, y};
    return {-1, -1};
}

struct sKey
{
    juce::KeyPress key;
    juce::CommandID command; // 0: a key no command has
};

// The keys of the key map as the window system delivers them (a letter with Shift as a capital), then the keys no
// command has that a control would take. Escape comes last: it changes the tab.
std::vector<sKey> allKeys()
{
    std::vector<sKey> keys;
    for (const sCommandRow& row : KeymapComponent::commands)
    {
        const bool shifted = (row.modifiers & juce::ModifierKeys::shiftModifier) != 0;
        const bool letter = row.keyCode >= 'a' && row.keyCode <= 'z';
        const bool ctrl = (row.modifiers & juce::ModifierKeys::ctrlModifier) != 0;
        const int code = letter && shifted ? row.keyCode - 'a' + 'A' : row.keyCode;
        const juce::juce_wchar text = code < 128 && code >= ' ' && !ctrl ? static_cast<juce::juce_wchar>(code) : 0;
        keys.push_back({juce::KeyPress(code, juce::ModifierKeys(row.modifiers), text), row.id});
    }
    for (int code :
         {juce::KeyPress::returnKey, juce::KeyPress::spaceKey, juce::KeyPress::pageUpKey, juce::KeyPress::pageDownKey,
          juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::tabKey, juce::KeyPress::escapeKey})
        keys.push_back({juce::KeyPress(code, juce::ModifierKeys(), code == juce::KeyPress::spaceKey ? ' ' : 0), 0});
    return keys;
}

// Commands that open a window, a call-out or the name editor, or change the tab: after a gesture their keys are only
// checked for arriving, so the gesture's state stays for the keys after them.
bool movesAway(juce::CommandID id)
{
    switch (id)
    {
        case cmd::openMixer:
        case cmd::nextTab:
        case cmd::previousTab:
        case cmd::saveDialog:
        case cmd::loadDialog:
        case cmd::editName:
        case cmd::toggleRta:
        case cmd::toggleBuses:
        case cmd::toggleDcas:
        case cmd::toggleUser1:
        case cmd::toggleUser2:
        case cmd::toggleDcaSpill:
        case cmd::toggleHistory:
        case cmd::loadSnapshot:
            return true;
        default:
            return id >= cmd::fx1 && id <= cmd::fx4;
    }
}

std::string pathOf(const Cparam* p)
{
    return p != nullptr ? std::string(p->getPath()) : std::string();
}

// What the command `id` writes with strip `s` selected: exact paths, or a prefix followed by '*'.
std::vector<std::string> writesOf(juce::CommandID id, int s)
{
    Cchannel* ch = root->ch[s];
    switch (id)
    {
        case cmd::openMixer:
        case cmd::nextTab:
        case cmd::previousTab:
            return {"local/chntab"};
        case cmd::nextChannel:
        case cmd::previousChannel:
        case cmd::firstChannel:
        case cmd::lastChannel:
            // The pages that follow the selection: the EQ page's band and the analyser's source.
            return {"local/chan/selidx", "local/chan/eqband", "/-stat/rta/source"};
        case cmd::mute:
            return {pathOf(ch->mix->on)};
        case cmd::solo:
            return {"/-stat/solosw/*", "/-stat/solo"};
        case cmd::eqOn:
            return {ch->eq != nullptr ? pathOf(ch->eq->on) : ""};
        case cmd::gateOn:
            return {ch->gate != nullptr ? pathOf(ch->gate->on) : ""};
        case cmd::dynOn:
            return {ch->dyn != nullptr ? pathOf(ch->dyn->on) : ""};
        case cmd::faderUp:
        case cmd::faderDown:
        {
            std::vector<std::string> out{pathOf(ch->mix->fader)};
            for (Cchsend* send : ch->mix->send)
                if (send != nullptr)
                    out.push_back(pathOf(send->level));
            return out;
        }
        case cmd::nextSnapshot:
        case cmd::previousSnapshot:
            return {"local/scenes/number"};
        case cmd::resetScale:
            return {"/-localprefs/guiscale"};
        case cmd::editName:
            return {"/-action/editname"};
        case cmd::toggleRta:
        case cmd::toggleBuses:
        case cmd::toggleDcas:
        case cmd::toggleUser1:
        case cmd::toggleUser2:
        case cmd::toggleDcaSpill:
            return {"/-localprefs/windows/*", "/-localprefs/dcaspill/*", "/-localprefs/activedca"};
        case cmd::toggleHistory:
            return {"local/history/*"};
        case cmd::undo:
        case cmd::redo:
        {
            // They put back, or forward again, the newest step: what the keys before them changed on the strip.
            std::vector<std::string> out;
            for (const juce::CommandID c : {cmd::mute, cmd::eqOn, cmd::gateOn, cmd::dynOn, cmd::faderUp})
                for (const std::string& w : writesOf(c, s))
                    out.push_back(w);
            return out;
        }
        default:
            break;
    }
    if (id >= cmd::tapeStop && id <= cmd::tapeRecord)
        return {"/-stat/tape/state"};
    if (id >= cmd::fx1 && id <= cmd::fx4)
        return {"/-localprefs/windows/fx*", "local/effects/*"};
    return {};
}

bool matches(const std::string& path, const std::vector<std::string>& patterns)
{
    for (const std::string& p : patterns)
        if (!p.empty() && (p.back() == '*' ? path.rfind(p.substr(0, p.size() - 1), 0) == 0 : path == p))
            return true;
    return false;
}

// Hears every key press a window is handed before its other key listeners (the command keys); `swallow` decides
// which it keeps from them.
struct KeyRecorder : juce::KeyListener
{
    bool keyPressed(const juce::KeyPress& key, juce::Component*) override
    {
        seen.add(key);
        return swallow(key);
    }
    juce::Array<juce::KeyPress> seen;
    std::function<bool(const juce::KeyPress&)> swallow = [](const juce::KeyPress&) { return false; };
};

// The real main window, started as the program starts it, in front with the keyboard focus; the link's questions
// are answered "Cancel" and the file choosers cancelled.
class KeyFocusTest : public MainWindowTest
{
protected:
    KeyFocusTest() { window->addKeyListener(&recorder); }
    ~KeyFocusTest() override
    {
        window->removeKeyListener(&recorder);
        closeEverything();
    }

    // A press and release of the left button at `at` (the centre by default) of `c`, through its window's peer.
    void press(juce::Component& c, juce::Point<int> at = {-1, -1})
    {
        if (at.x < 0)
            at = c.getLocalBounds().getCentre();
        juce::Component* top = c.getTopLevelComponent();
        ASSERT_NE(top->getPeer(), nullptr);
        const juce::Point<float> pos = top->getLocalPoint(&c, at).toFloat();
        // A second apart, so two presses never make a double click.
        clock = std::max(clock + 1000, juce::Time::currentTimeMillis());
        for (const juce::ModifierKeys mods :
             {juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys()})
            top->getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, pos, mods,
                                             juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation, clock++);
    }

    // A key as the window system delivers it: to the window that holds the focus.
    static void key(juce::Component& w, const juce::KeyPress& k)
    {
        juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
        juce::ComponentPeer* peer =
            focused != nullptr && focused->getPeer() != nullptr ? focused->getPeer() : w.getPeer();
        peer->handleKeyPress(k);
    }

    // Waits until everything the keys and clicks so far queued has been handed out.
    bool settle() { return drainQueue() && drainQueue(); }

    // The parameters whose change records were handed out since the list was cleared, in order; the link's own
    // connection state, which its watchdog keeps while no mixer answers, left out.
    std::vector<std::string> written() const
    {
        std::vector<std::string> out;
        for (const sMSG& r : handedOut())
            if (r.kind == 'N')
                if (const std::string path = pathOf(static_cast<const Cparam*>(r.ptr));
                    path.rfind("local/setup/network/", 0) != 0)
                    out.push_back(path);
        return out;
    }

    void showTab(int tab)
    {
        mc->faderSection->pageTabs->setCurrentTabIndex(tab, true);
        ASSERT_TRUE(runUntil([&] { return local->chntab->getInt() == tab; }));
    }

    juce::Component* focused() const { return juce::Component::getCurrentlyFocusedComponent(); }

    // Closes the menus and call-outs a press opened (a combo box shows its menu a message later), choosing nothing.
    static void closeMenusAndCallOuts()
    {
        corvel::test::drainMessages();
        juce::PopupMenu::dismissAllActiveMenus();
        corvel::test::closeCallOuts();
    }

    // Closes every call-out, menu, utility window and effect editor.
    void closeEverything()
    {
        closeMenusAndCallOuts();
        MainContentComponent& m = *mc;
        for (auto* owner :
             {&m.setupWindow, &m.routingWindow, &m.sceneWindow, &m.recorderWindow, &m.rtaWindow, &m.mainMeterWindow,
              &m.busesWindow, &m.dcasWindow, &m.userWindow[0], &m.userWindow[1], &m.dcaSpillWindow})
            if (*owner != nullptr)
                (*owner)->closeButtonPressed();
        if (juce::DocumentWindow* history = m.userHistory->getWindow())
            history->closeButtonPressed();
        for (int slot = 0; slot < 4; ++slot)
            m.faderSection->effectPage->showEffectWindow(slot, false);
        corvel::test::drainMessages();
    }

    // After a gesture, whatever it opened closed again: the focus rests on the fader section; every key reaches the
    // main window's key listeners with nothing written on the way. A key whose command opens or moves something is
    // kept from the commands there; the others run, and all of them together write only what their commands write.
    // Escape, last, selects the Mixer tab.
    void everyKeyReachesItsCommand(const std::string& after)
    {
        SCOPED_TRACE(after);
        closeEverything();
        ASSERT_TRUE(activate(*window));
        EXPECT_EQ(focused(), mc->faderSection.get()) << describe(focused());
        const std::vector<sKey> keys = allKeys();
        recorder.swallow = [&keys](const juce::KeyPress& k)
        {
            for (const sKey& s : keys)
                if (s.key == k)
                    return s.command == 0 ? k.isKeyCode(juce::KeyPress::tabKey) : movesAway(s.command);
            return false;
        };
        ASSERT_TRUE(settle());
        clearHandedOut();
        recorder.seen.clear();
        std::vector<std::string> allowed{"local/chntab"}; // Escape's tab change
        for (const sKey& k : keys)
        {
            if (!movesAway(k.command))
                for (const std::string& w : writesOf(k.command, local->chan->selidx->getInt()))
                    allowed.push_back(w);
            key(*window, k.key);
        }
        ASSERT_TRUE(settle());
        juce::StringArray heard;
        for (const juce::KeyPress& k : recorder.seen)
            heard.add(k.getTextDescription());
        juce::StringArray pressed;
        for (const sKey& k : keys)
            pressed.add(k.key.getTextDescription());
        EXPECT_EQ(heard.joinIntoString(", "), pressed.joinIntoString(", ")) << "keys stopped before the window";
        for (const std::string& w : written())
            EXPECT_TRUE(matches(w, allowed)) << "wrote " << w;
        EXPECT_EQ(mc->faderSection->pageTabs->getCurrentTabIndex(), 0) << "Escape selects the Mixer tab";
        recorder.swallow = [](const juce::KeyPress&) { return false; };
    }

    KeyRecorder recorder;
    corvel::test::ScriptedFileDialogs fileDialogs; // the file choosers a press opens are cancelled
    juce::int64 clock = 0;
};
} // namespace

// Every tab of the fader section, every utility window with every tab of its module, and the effect editor with every
// algorithm: nothing but text boxes and the homes wants the keyboard focus.
TEST_F(KeyFocusTest, OnlyTextBoxesAndTheHomesTakeTheFocus)
{
    for (int tab = 0; tab < FaderSection::numTabs; ++tab)
    {
        SCOPED_TRACE(FaderSection::tabNames[tab]);
        showTab(tab);
        EXPECT_EQ(focusTakers(*window, {window.get(), mc->faderSection.get()}), "");
    }

    MainContentComponent& m = *mc;
    using Owner = std::unique_ptr<juce::DocumentWindow>;
    struct Case
    {
        const char* what;
        std::function<void()> open;
        Owner& owner;
        juce::TabbedComponent* tabs;
    };
    // The In/Out module is made at its window's first opening.
    m.showRoutingWindow(true);
    m.routingWindow->closeButtonPressed();
    const Case cases[] = {
        {"Setup", [&] { m.showSetupWindow(true); }, m.setupWindow, &pSetupModule->tabs},
        {"In/Out", [&] { m.showRoutingWindow(true); }, m.routingWindow, &pRoutingModule->tabs},
        {"Snapshots", [&] { m.showSceneWindow(true); }, m.sceneWindow, nullptr},
        {"Recorder", [&] { m.showRecorderWindow(true); }, m.recorderWindow, nullptr},
        {"RTA", [&] { m.showRtaWindow(); }, m.rtaWindow, nullptr},
        {"Meter", [&] { m.showMainMeterWindow(); }, m.mainMeterWindow, nullptr},
        {"Buses", [&] { m.showBusesWindow(); }, m.busesWindow, nullptr},
        {"DCAs", [&] { m.showDcasWindow(); }, m.dcasWindow, nullptr},
        {"User 1", [&] { m.showUserWindow(0); }, m.userWindow[0], nullptr},
        {"DCA Spill", [&] { m.showDcaSpillWindow(); }, m.dcaSpillWindow, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_NE(c.owner, nullptr);
        juce::DocumentWindow& w = *c.owner;
        const std::set<const juce::Component*> homes = {&w, w.getContentComponent()};
        for (int t = 0; t < (c.tabs != nullptr ? c.tabs->getNumTabs() : 1); ++t)
        {
            if (c.tabs != nullptr)
                c.tabs->setCurrentTabIndex(t, true);
            EXPECT_EQ(focusTakers(w, homes), "") << "tab " << t;
        }
        w.closeButtonPressed();
    }

    ChannelEffect& fx = *m.faderSection->effectPage;
    Cparam* type = root->fx[0]->type;
    for (int alg = 0; alg < type->getNumSteps(); ++alg)
    {
        SCOPED_TRACE(alg);
        type->setInt(alg);
        ASSERT_TRUE(drainQueue());
        fx.showEffectWindow(0, true);
        juce::DocumentWindow* w = fx.getEffectWindow(0);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(focusTakers(*w, {w->getContentComponent()}), "");
    }
    fx.showEffectWindow(0, false);
}

// From the focus home, every key runs its command through the window's peer, and each writes only what its command
// writes.
TEST_F(KeyFocusTest, EveryKeyRunsItsCommandFromTheHome)
{
    showTab(4);
    for (const sKey& k : allKeys())
    {
        SCOPED_TRACE(k.key.getTextDescription());
        ASSERT_TRUE(activate(*window));
        const int strip = local->chan->selidx->getInt();
        ASSERT_TRUE(settle());
        clearHandedOut();
        recorder.seen.clear();
        key(*window, k.key);
        ASSERT_TRUE(settle());
        EXPECT_EQ(recorder.seen.size(), 1);
        std::vector<std::string> allowed = writesOf(k.command, strip);
        if (k.key.isKeyCode(juce::KeyPress::escapeKey))
            allowed.push_back("local/chntab");
        for (const std::string& w : written())
            EXPECT_TRUE(matches(w, allowed)) << "wrote " << w;
        if (k.key.isKeyCode(juce::KeyPress::tabKey))
        {
            // Tab moves the focus into the first text box; a press on the page's background sends it home.
            EXPECT_TRUE(focused() != nullptr && keyfocus::isTypingBox(*focused())) << describe(focused());
            juce::Component* page = mc->faderSection->pageTabs->getCurrentContentComponent();
            press(*page, backgroundOf(*page));
            EXPECT_EQ(focused(), mc->faderSection.get()) << describe(focused());
        }
        closeEverything();
        showTab(4);
    }
}

// Tab changes by a click on the tab, by Shift+Right and Shift+Left and by Escape, on every tab.
TEST_F(KeyFocusTest, AfterATabChangeEveryKeyReachesItsCommand)
{
    juce::TabbedButtonBar& bar = mc->faderSection->pageTabs->getTabbedButtonBar();
    for (int tab = 0; tab < FaderSection::numTabs; ++tab)
    {
        showTab(tab == 0 ? 1 : 0);
        press(*bar.getTabButton(tab));
        ASSERT_TRUE(runUntil([&] { return local->chntab->getInt() == tab; }));
        everyKeyReachesItsCommand(std::string("a click on tab ") + FaderSection::tabNames[tab]);
    }
    const juce::KeyPress shiftRight(juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0);
    const juce::KeyPress shiftLeft(juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0);
    const juce::KeyPress escape(juce::KeyPress::escapeKey);
    struct Case
    {
        int from;
        juce::KeyPress key;
        int to;
    };
    for (const Case& c : {Case{3, shiftRight, 4}, Case{4, shiftRight, 5}, Case{7, shiftRight, 8}, Case{9, shiftLeft, 8},
                          Case{6, shiftLeft, 5}, Case{4, escape, 0}, Case{8, escape, 0}})
    {
        showTab(c.from);
        ASSERT_TRUE(activate(*window));
        key(*window, c.key);
        ASSERT_TRUE(runUntil([&] { return local->chntab->getInt() == c.to; }));
        everyKeyReachesItsCommand(c.key.getTextDescription().toStdString() + " to tab " + FaderSection::tabNames[c.to]);
    }
}

// A press on the background of every page, and on one control of each kind on every page and on a strip: a text box
// is left again by a press on the page's background, which commits it.
TEST_F(KeyFocusTest, AfterAPressAnywhereEveryKeyReachesItsCommand)
{
    for (int tab = 0; tab < FaderSection::numTabs; ++tab)
    {
        SCOPED_TRACE(FaderSection::tabNames[tab]);
        showTab(tab);
        juce::Component* page = mc->faderSection->pageTabs->getCurrentContentComponent();
        ASSERT_NE(page, nullptr);
        const juce::Point<int> background = backgroundOf(*page);
        ASSERT_GE(background.x, 0) << "the page has a background to press on";
        press(*page, background);
        everyKeyReachesItsCommand("a press on the background");

        juce::Component* strip = mc->faderSection->getStrip(1);
        std::vector<juce::Component*> controls = oneOfEachKind(*page);
        if (tab == 0)
            for (juce::Component* c : oneOfEachKind(*strip))
                controls.push_back(c);
        for (juce::Component* control : controls)
        {
            showTab(tab);
            ASSERT_TRUE(activate(*window));
            const std::string what = "a press on " + describe(control).toStdString();
            if (!pressable(*control))
                continue; // a press before moved it away (a strip's selection, say)
            press(*control);
            if (auto* box = dynamic_cast<juce::TextEditor*>(control); box != nullptr && keyfocus::isTypingBox(*box))
            {
                EXPECT_EQ(focused(), box) << what << ": a press into a text box gives it the focus";
                press(*page, background);
            }
            everyKeyReachesItsCommand(what);
        }
    }
}

// Inside the Setup and In/Out windows: after a press on a tab, on a page's background and on one control of each kind
// of every page, Shift+Right and Shift+Left step the module's tabs and every other key reaches the window.
TEST_F(KeyFocusTest, InTheModulesWindowsTheTabKeysStepTheTabs)
{
    const juce::KeyPress shiftRight(juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0);
    const juce::KeyPress shiftLeft(juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0);
    MainContentComponent& m = *mc;
    struct Case
    {
        const char* what;
        std::function<void()> open;
        std::unique_ptr<juce::DocumentWindow>& owner;
        juce::Component& module;
        juce::TabbedComponent& tabs;
    };
    // The In/Out module is made at its window's first opening.
    m.showRoutingWindow(true);
    m.routingWindow->closeButtonPressed();
    const Case cases[] = {
        {"Setup", [&] { m.showSetupWindow(true); }, m.setupWindow, *pSetupModule, pSetupModule->tabs},
        {"In/Out", [&] { m.showRoutingWindow(true); }, m.routingWindow, *pRoutingModule, pRoutingModule->tabs},
    };
    for (const Case& c : cases)
    {
        for (int tab = 0; tab < c.tabs.getNumTabs(); ++tab)
        {
            // The gestures on this tab: a press on the tab, on the page's background, on each kind of control.
            std::vector<std::function<void()>> gestures;
            std::vector<std::string> names;
            const auto open = [&]
            {
                c.open();
                ASSERT_NE(c.owner, nullptr);
                ASSERT_TRUE(activate(*c.owner));
                c.tabs.setCurrentTabIndex(tab == 0 ? 1 : 0, true);
                press(*c.tabs.getTabbedButtonBar().getTabButton(tab));
                ASSERT_TRUE(runUntil([&] { return c.tabs.getCurrentTabIndex() == tab; }));
            };
            open();
            juce::Component* page = c.tabs.getCurrentContentComponent();
            ASSERT_NE(page, nullptr);
            std::vector<juce::Component*> controls = oneOfEachKind(*page);
            const juce::Point<int> background = backgroundOf(*page);
            names.push_back("a press on the tab");
            gestures.push_back([] {});
            if (background.x >= 0)
            {
                names.push_back("a press on the background");
                gestures.push_back([&, page] { press(*page, background); });
            }
            for (juce::Component* control : controls)
            {
                names.push_back("a press on " + describe(control).toStdString());
                gestures.push_back(
                    [&, control, page]
                    {
                        if (!pressable(*control))
                            return;
                        press(*control);
                        if (keyfocus::isTypingBox(*control) && background.x >= 0)
                            press(*page, background);
                    });
            }
            for (size_t g = 0; g < gestures.size(); ++g)
            {
                SCOPED_TRACE(std::string(c.what) + " tab " + std::to_string(tab) + ", " + names[g]);
                open();
                gestures[g]();
                // Whatever the press opened closes again; the module's window comes back to the front.
                closeMenusAndCallOuts();
                ASSERT_NE(c.owner, nullptr);
                ASSERT_TRUE(activate(*c.owner));
                EXPECT_EQ(focused(), &c.module) << describe(focused());
                KeyRecorder heard;
                heard.swallow = [](const juce::KeyPress&) { return true; };
                c.owner->addKeyListener(&heard);
                ASSERT_TRUE(settle());
                clearHandedOut();
                for (const sKey& k : allKeys())
                    if (!k.key.isKeyCode(juce::KeyPress::escapeKey) && k.key != shiftRight && k.key != shiftLeft)
                        key(*c.owner, k.key);
                ASSERT_TRUE(settle());
                EXPECT_EQ(heard.seen.size(), static_cast<int>(allKeys().size()) - 3)
                    << "keys stopped before the window";
                EXPECT_EQ(written(), std::vector<std::string>());
                const int at = c.tabs.getCurrentTabIndex();
                key(*c.owner, at + 1 < c.tabs.getNumTabs() ? shiftRight : shiftLeft);
                EXPECT_NE(c.tabs.getCurrentTabIndex(), at) << "the module steps its tab";
                c.owner->removeKeyListener(&heard);
            }
        }
        if (c.owner != nullptr)
            c.owner->closeButtonPressed();
    }
}

// What the user sees: a text box pressed into shows its focus outline and its text selected; a press on the strip's
// Mute leaves no control looking focused, the box's outline back in its plain colour.
TEST_F(KeyFocusTest, OnlyTheFocusedTextBoxLooksFocused)
{
    ChannelStrip& strip = *mc->faderSection->getStrip(1);
    xTextbox& box = strip.getValueBox();
    const juce::Rectangle<int> ring = box.getBounds();
    // The bluish pixels on the box's frame, one pixel wide, in a snapshot of the strip saved as `name`.
    const auto blueFrame = [&](const char* name)
    {
        const juce::Image shot = strip.createComponentSnapshot(strip.getLocalBounds(), true, 1.0f);
        EXPECT_TRUE(corvel::test::saveArtefactPng(shot, name));
        int n = 0;
        for (const juce::Rectangle<int>& edge : {ring.withHeight(1), ring.withTop(ring.getBottom() - 1),
                                                 ring.withWidth(1), ring.withLeft(ring.getRight() - 1)})
            n += corvel::test::countPixels(shot, edge, corvel::test::isBluish);
        return n;
    };
    press(box);
    ASSERT_TRUE(box.hasKeyboardFocus(false));
    EXPECT_GT(blueFrame("focus_value_box.png"), ring.getWidth()) << "the focused box shows its outline";
    EXPECT_EQ(box.getHighlightedRegion().getLength(), box.getText().length());
    press(strip.getMute());
    EXPECT_EQ(focused(), mc->faderSection.get()) << describe(focused());
    EXPECT_EQ(blueFrame("focus_after_mute.png"), 0) << "the outline is plain again";
}

// A focused box keeps what the user types while its page is rebound to the same strip (the console renames it), and
// a tab change that hides it while typing hands the focus to the fader section and commits what was typed.
TEST_F(KeyFocusTest, ARebindKeepsTheTypingAndHidingTheBoxCommitsIt)
{
    showTab(4);
    ChannelPeq::Widgets& w = mc->faderSection->eqPage->getPeq().widgets();
    Cpeqband* band = root->ch[0]->eq->band[0];
    ASSERT_EQ(w.freqBox[0].param, band->f);
    press(w.freqBox[0]);
    ASSERT_TRUE(w.freqBox[0].hasKeyboardFocus(false));
    for (const juce::juce_wchar c : juce::String("2k"))
        key(*window, juce::KeyPress(static_cast<int>(c), juce::ModifierKeys(), c));
    root->ch[0]->config->name->setString("Kick");
    ASSERT_TRUE(settle());
    EXPECT_EQ(w.freqBox[0].param, band->f);
    EXPECT_EQ(w.freqBox[0].getText(), "2k") << "the rebinding leaves the typed text alone";
    key(*window, juce::KeyPress(juce::KeyPress::returnKey));
    // The position the frequency's law gives "2k", read from the law: no parameter is written.
    int32_t typed = -1;
    ASSERT_TRUE(band->f->law().numberPosition("2k", 2, typed));
    EXPECT_EQ(band->f->getInt(), typed);

    press(w.gainBox[0]);
    for (const juce::juce_wchar c : juce::String("3"))
        key(*window, juce::KeyPress(static_cast<int>(c), juce::ModifierKeys(), c));
    mc->faderSection->pageTabs->setCurrentTabIndex(0, true);
    EXPECT_EQ(focused(), mc->faderSection.get()) << describe(focused());
    EXPECT_FLOAT_EQ(band->g->getFloat(), 3.0f) << "hidden, the box committed what was typed";

    // In the Setup window, a tab change hides a focused address box: the module takes the focus.
    mc->showSetupWindow(true);
    ASSERT_NE(mc->setupWindow, nullptr);
    ASSERT_TRUE(activate(*mc->setupWindow));
    pSetupModule->tabs.setCurrentTabIndex(3, true);
    juce::Component* lan = pSetupModule->tabs.getCurrentContentComponent();
    xTextbox* address = nullptr;
    for (juce::Component* c : oneOfEachKind(*lan))
        if (auto* b = dynamic_cast<xTextbox*>(c); b != nullptr && keyfocus::isTypingBox(*b))
            address = b;
    ASSERT_NE(address, nullptr);
    press(*address);
    ASSERT_TRUE(address->hasKeyboardFocus(false));
    pSetupModule->tabs.setCurrentTabIndex(4, true);
    EXPECT_EQ(focused(), pSetupModule.get()) << describe(focused());
}

// The other windows: after a press on each kind of control of the effect editor, the Snapshots, RTA, Buses, DCAs and
// User 1 windows, every key reaches the window with nothing written on the way, and Escape closes the window.
TEST_F(KeyFocusTest, InTheOtherWindowsKeysReachTheWindowAndEscapeClosesIt)
{
    MainContentComponent& m = *mc;
    ChannelEffect& fx = *m.faderSection->effectPage;
    struct Case
    {
        const char* what;
        std::function<void()> open;
        std::function<juce::DocumentWindow*()> window;
    };
    const Case cases[] = {
        {"FX 1", [&] { fx.showEffectWindow(0, true); }, [&] { return fx.getEffectWindow(0); }},
        {"Snapshots", [&] { m.showSceneWindow(true); }, [&] { return m.sceneWindow.get(); }},
        {"RTA", [&] { m.showRtaWindow(); }, [&] { return m.rtaWindow.get(); }},
        {"Buses", [&] { m.showBusesWindow(); }, [&] { return m.busesWindow.get(); }},
        {"DCAs", [&] { m.showDcasWindow(); }, [&] { return m.dcasWindow.get(); }},
        {"User 1", [&] { m.showUserWindow(0); }, [&] { return m.userWindow[0].get(); }},
        {"History", [&] { m.userHistory->showWindow(); }, [&] { return m.userHistory->getWindow(); }},
    };
    for (const Case& c : cases)
    {
        c.open();
        ASSERT_NE(c.window(), nullptr) << c.what;
        const size_t kinds = oneOfEachKind(*c.window()->getContentComponent()).size();
        // Each round opens the window afresh (some build their content anew) and presses the round's kind; round 0
        // presses nothing.
        for (size_t round = 0; round <= kinds; ++round)
        {
            c.open();
            juce::DocumentWindow* w = c.window();
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(activate(*w));
            const std::vector<juce::Component*> controls = oneOfEachKind(*w->getContentComponent());
            juce::Component* control = round > 0 && round <= controls.size() ? controls[round - 1] : nullptr;
            SCOPED_TRACE(std::string(c.what) + ", " +
                         (control == nullptr ? "opened" : "a press on " + describe(control).toStdString()));
            if (control != nullptr)
            {
                press(*control);
                if (keyfocus::isTypingBox(*control))
                    press(*w->getContentComponent(), backgroundOf(*w->getContentComponent()));
            }
            closeMenusAndCallOuts();
            if ((w = c.window()) == nullptr)
                continue; // the press closed it
            ASSERT_TRUE(activate(*w));
            juce::Component* home = w->getContentComponent()->getWantsKeyboardFocus() ? w->getContentComponent() : w;
            EXPECT_EQ(focused(), home) << describe(focused());
            KeyRecorder heard;
            heard.swallow = [](const juce::KeyPress&) { return true; };
            w->addKeyListener(&heard);
            ASSERT_TRUE(settle());
            clearHandedOut();
            int pressed = 0;
            for (const sKey& k : allKeys())
                if (!k.key.isKeyCode(juce::KeyPress::escapeKey))
                {
                    key(*w, k.key);
                    ++pressed;
                }
            ASSERT_TRUE(settle());
            EXPECT_EQ(heard.seen.size(), pressed) << "keys stopped before the window";
            EXPECT_EQ(written(), std::vector<std::string>());
            w->removeKeyListener(&heard);
            key(*w, juce::KeyPress(juce::KeyPress::escapeKey));
            corvel::test::drainMessages();
            EXPECT_EQ(c.window(), nullptr) << "Escape closes the window";
        }
    }
}
