// The Setup and In/Out modules on a real main content component with its pages: the tab sets by model
// index, the stepping keys at both ends, the tab-change handling (the preferences copy of the setup module, the tap
// and scope resets of the In/Out module), the single lit image button after clicks on a tab and on its image button,
// the preset buttons, and screenshots of both modules showing the current tab lit, its page and the window title.
#include "app/app_fixture.h"

#include "app/MainComponent.h"
#include "app/modules.h"
#include "controls/controls_fixture.h"
#include "controls/textbox.h"
#include "model/application.h"
#include "model/pfactory_console.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "surface/fadersection.h"
#include "utility/connectpage.h"
#include "utility/guisetup.h"
#include "utility/lansetup.h"
#include "utility/mixsetup.h"
#include "utility/monsetup.h"
#include "utility/routing.h"
#include "utility/file_dialogs_fixture.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Fixture for both modules. The modules and their pages live in globals (pRouting, pRoutingModule,
// pSetupModule), so a reference returned by a helper stays valid only until the next call that
// rebuilds that module.
class ModulesTest : public corvel::test::ShellTest
{
protected:
    // The members are built in the order of their declaration, not of this list, so the window
    // exists before mc receives its address.
    ModulesTest() : window("main", juce::Colours::black, 0, false), mc(&window)
    {
        // Building mc leaves parameter records and asynchronous messages behind. Both are worked
        // off here so that a test sees only the effects of its own steps.
        EXPECT_TRUE(drainQueue());
        corvel::test::drainMessages();
    }
    // This body runs before the members are destroyed, so mc is already torn down under the saved
    // index and a later test does not inherit the last model chosen here.
    ~ModulesTest() override { Xmdl.store(savedModel); }

    // Fresh In/Out pages and module for model index `model` in the main content component's place, as the window's
    // opening makes them; the construction's own tab message is delivered.
    RoutingModule& routingModuleFor(int model)
    {
        // The index has to be stored before the module is built, because the tab set follows it: 0
        // and 1 give six tabs, 2 and 3 give three.
        Xmdl.store(model);
        pRoutingModule.reset(); // first, as the main content component does: the old module hides its pages
        // Slot k holds the page of kind k, which the tests rely on when they compare a tab's
        // content with pRouting[kind]. Each assignment destroys the page that was in the slot, so
        // no module may still be showing it.
        for (size_t kind = 0; kind < pRouting.size(); ++kind)
            pRouting[kind] = std::make_unique<Routing>(static_cast<int>(kind));
        pRoutingModule = std::make_unique<RoutingModule>(&mc);
        // The preset-button test computes its expected positions from this width of 880.
        pRoutingModule->setSize(880, 532);
        // The tab bar announces a change through an asynchronous message. Left pending, the one
        // from construction would run in the middle of a test and clear values the test has just
        // set, such as routtapsel.
        pRoutingModule->tabs.getTabbedButtonBar().dispatchPendingMessages();
        return *pRoutingModule;
    }

    // Unlike routingModuleFor, this reuses the module that exists already and only sizes it, so a
    // tab chosen earlier in the same test stays chosen.
    SetupModule& setupModule()
    {
        pSetupModule->setSize(600, 390);
        pSetupModule->tabs.getTabbedButtonBar().dispatchPendingMessages();
        return *pSetupModule;
    }

    // Collects the index of each lit image button, not just the first. Comparing the result with a
    // one-element vector therefore proves both that the right button is lit and that no other is.
    // A tab without an image button counts as unlit.
    template <typename Tabs> static std::vector<int> litButtons(const Tabs& tabs)
    {
        std::vector<int> lit;
        for (int k = 0; k < tabs.getNumTabs(); ++k)
            if (tabs.getTabImageButton(k) != nullptr && tabs.getTabImageButton(k)->getToggleState())
                lit.push_back(k);
        return lit;
    }

    // Reads the recall scopes in the order of the page kinds, so {0, 0, 0, 1, 0, 0} means that
    // only the page of kind 3 is in scope.
    static std::vector<int> scopes()
    {
        std::vector<int> s;
        for (Cparam* p : local->routing->recalscope)
            s.push_back(p->getInt());
        return s;
    }

    // Declared first so that the index is read before the window and the content component are
    // constructed.
    const int savedModel = Xmdl.load();
    // Must stay above mc: members are destroyed in reverse order, so the window outlives the
    // component that was given its address.
    juce::DocumentWindow window;
    MainContentComponent mc;
};

// The text character is 0, which JUCE's key comparison treats as matching any character, so only
// the key code and the modifiers decide.
const juce::KeyPress shiftLeft(juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0);
const juce::KeyPress shiftRight(juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0);
} // namespace

TEST_F(ModulesTest, TabSetsFollowTheModelIndexAndShowTheGlobalPages)
{
    struct Case
    {
        // Stored in Xmdl before the module is built.
        int model;
        juce::StringArray names;
        // The page kind behind each tab, in the order of the names. With three tabs the position
        // and the kind differ: tab 1 shows kind 4 and tab 2 shows kind 5.
        std::vector<int> kinds;
    };
    const juce::StringArray six = {"Input", "USB Returns", "USB Sends", "Quillo", "Aux Out", "Main Out"};
    const juce::StringArray three = {"Input", "Aux Out", "Main Out"};
    const Case cases[] = {
        {0, six, {0, 1, 2, 3, 4, 5}}, {1, six, {0, 1, 2, 3, 4, 5}}, {2, three, {0, 4, 5}}, {3, three, {0, 4, 5}}};
    for (const Case& c : cases)
    {
        RoutingModule& m = routingModuleFor(c.model);
        RoutingModuleTabbedComponent& tabs = m.tabs;
        EXPECT_EQ(tabs.getTabNames(), c.names) << c.model;
        EXPECT_EQ(tabs.getCurrentTabIndex(), 0);
        EXPECT_EQ(litButtons(tabs), std::vector<int>{0});
        for (int t = 0; t < tabs.getNumTabs(); ++t)
        {
            EXPECT_EQ(tabs.kindOfTab(t), c.kinds[static_cast<size_t>(t)]);
            // Pointer equality shows that the tabs display the global pages themselves and not
            // copies of them.
            EXPECT_EQ(tabs.getTabContentComponent(t),
                      pRouting[static_cast<size_t>(c.kinds[static_cast<size_t>(t)])].get());
            // A null button has to end the test here, because the next line dereferences it.
            ASSERT_NE(tabs.getTabImageButton(t), nullptr);
            EXPECT_EQ(tabs.getTabImageButton(t)->getBounds().getWidth(), 36);
            // The current tab is included in this check, so its background does not set it apart;
            // the lit image button does.
            EXPECT_EQ(tabs.getTabbedButtonBar().getTabBackgroundColour(t).getARGB(), 0xff3e3e3eu);
        }
        // One past the last tab is a valid question to ask: the lookups answer with null and -1
        // instead of reading beyond the tab set.
        EXPECT_EQ(tabs.getTabImageButton(tabs.getNumTabs()), nullptr) << "no image button beyond the tab set";
        EXPECT_EQ(tabs.kindOfTab(tabs.getNumTabs()), -1);
    }

    SetupModule& s = setupModule();
    EXPECT_EQ(s.tabs.getTabNames(),
              juce::StringArray({"Connection", "AP", "WLAN", "LAN", "Audio/Midi", "Monitor", "GUI Prefs"}));
    // The three network pages appear in reverse order of their array: tab 1 is pLanSetup[2], tab 2
    // is pLanSetup[1] and tab 3 is pLanSetup[0].
    const juce::Component* pages[SetupModuleTabbedComponent::numTabs] = {
        pConnect.get(),  pLanSetup[2].get(), pLanSetup[1].get(), pLanSetup[0].get(),
        pMixSetup.get(), pMonSetup.get(),    pGuiSetup.get()};
    for (int t = 0; t < SetupModuleTabbedComponent::numTabs; ++t)
    {
        EXPECT_EQ(s.tabs.getTabContentComponent(t), pages[t]) << t;
        ASSERT_NE(s.tabs.getTabImageButton(t), nullptr);
    }
    EXPECT_EQ(litButtons(s.tabs), std::vector<int>{0});
}

TEST_F(ModulesTest, ShiftArrowsStepWithoutWrapAndAreAlwaysConsumed)
{
    SetupModule& s = setupModule();
    // The result true at an end stop matters as much as the unchanged tab: it tells JUCE that the
    // key is used up, so it is not offered to the parent components.
    EXPECT_TRUE(s.keyPressed(shiftLeft));
    EXPECT_EQ(s.tabs.getCurrentTabIndex(), 0) << "no wrap at the first tab";
    EXPECT_TRUE(s.keyPressed(shiftRight));
    EXPECT_EQ(s.tabs.getCurrentTabIndex(), 1);
    // Index 6 is the last of the seven tabs. setCurrentTabIndex takes effect at once, so the index
    // can be checked without delivering the tab message.
    s.tabs.setCurrentTabIndex(6);
    EXPECT_TRUE(s.keyPressed(shiftRight));
    EXPECT_EQ(s.tabs.getCurrentTabIndex(), 6) << "no wrap at GUI Prefs";
    EXPECT_TRUE(s.keyPressed(shiftLeft));
    EXPECT_EQ(s.tabs.getCurrentTabIndex(), 5);

    // Other keys, and the arrows without Shift or with another modifier, go on to the window.
    const juce::KeyPress others[] = {
        juce::KeyPress(juce::KeyPress::leftKey),
        juce::KeyPress(juce::KeyPress::rightKey),
        juce::KeyPress(juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier,
                       0),
        juce::KeyPress(juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0),
        juce::KeyPress(juce::KeyPress::F9Key),
    };
    for (const juce::KeyPress& k : others)
    {
        EXPECT_FALSE(s.keyPressed(k)) << k.getTextDescription();
        EXPECT_FALSE(routingModuleFor(0).keyPressed(k)) << k.getTextDescription();
    }

    // Tab 2 is the end stop here, although the six-tab layout would go on from it, so the limit
    // has to come from the number of tabs present.
    RoutingModule& r = routingModuleFor(2);
    r.tabs.setCurrentTabIndex(2);
    EXPECT_TRUE(r.keyPressed(shiftRight));
    EXPECT_EQ(r.tabs.getCurrentTabIndex(), 2) << "Main Out is the last of three tabs";
    EXPECT_TRUE(r.keyPressed(shiftLeft));
    EXPECT_EQ(r.tabs.getCurrentTabIndex(), 1);

    RoutingModule& six = routingModuleFor(0);
    // Starting at tab 0, five presses reach tab 5. The other two find no further tab and must
    // still return true.
    for (int k = 0; k < 7; ++k)
        EXPECT_TRUE(six.keyPressed(shiftRight));
    EXPECT_EQ(six.tabs.getCurrentTabIndex(), 5);
}

TEST_F(ModulesTest, RoutingTabChangeResetsTheTapAndMakesTheShownPageTheOnlyScope)
{
    // For model 2, tab 1 holds the page of kind 4, so the fifth scope is the one expected to be 1.
    // A handler that used the tab position instead of the kind would set the second.
    struct Case
    {
        int model;
        int tab;
        std::vector<int> scopes;
    };
    const Case cases[] = {
        {0, 3, {0, 0, 0, 1, 0, 0}}, // Quillo
        {0, 5, {0, 0, 0, 0, 0, 1}}, // Main Out
        {2, 1, {0, 0, 0, 0, 1, 0}}, // Aux Out in the three-tab layout
        {2, 2, {0, 0, 0, 0, 0, 1}}, // Main Out
        {3, 0, {1, 0, 0, 0, 0, 0}}, // back on Input
    };
    for (const Case& c : cases)
    {
        RoutingModule& m = routingModuleFor(c.model);
        // A fresh module already stands on tab 0, and choosing the current tab again sends no
        // message. Moving to tab 1 first makes the later step to tab 0 a real change.
        if (c.tab == 0)
            m.tabs.setCurrentTabIndex(1);
        m.tabs.getTabbedButtonBar().dispatchPendingMessages();
        // All scopes are set to 1 and the tap to 7, so each 0 found afterwards must have been
        // written by the tab-change handling and cannot be left over from before.
        for (Cparam* p : local->routing->recalscope)
            p->setInt(1);
        local->routing->routtapsel->setInt(7);

        m.tabs.setCurrentTabIndex(c.tab);
        EXPECT_EQ(local->routing->routtapsel->getInt(), 7) << "the handling runs from the asynchronous message";
        corvel::test::drainMessages();
        EXPECT_EQ(local->routing->routtapsel->getInt(), 0) << c.model << "/" << c.tab;
        EXPECT_EQ(scopes(), c.scopes) << c.model << "/" << c.tab;
        EXPECT_EQ(litButtons(m.tabs), std::vector<int>{c.tab});
    }
}

TEST_F(ModulesTest, SetupTabChangeRecopiesThePreferencesAndLaysThePageOut)
{
    // Two sets of preferences are involved: root->prefs holds the mixer's values and
    // local->setup->prefs is the copy that the setup pages edit. Each tab change is expected to
    // overwrite the copy from the mixer's set.
    SetupModule& s = setupModule();
    Cprefs* mixer = root->prefs;
    Cprefs* copy = local->setup->prefs;
    mixer->clockrate->setInt(1);
    mixer->name->setString("Stage Left");
    s.tabs.setCurrentTabIndex(2);
    s.tabs.getTabbedButtonBar().dispatchPendingMessages();
    EXPECT_EQ(copy->clockrate->getInt(), 1);
    copy->clockrate->setInt(0); // edits on the "WLAN" tab that were never applied
    copy->name->setString("unsaved");

    s.tabs.setCurrentTabIndex(3);
    s.tabs.getTabbedButtonBar().dispatchPendingMessages();
    EXPECT_EQ(copy->clockrate->getInt(), 1) << "the unsaved edit is gone";
    EXPECT_STREQ(copy->name->getStringRef(), "Stage Left");
    // The dotted texts are written from the copy's octets.
    const int octets[4] = {192, 168, 7, 42};
    for (int k = 0; k < 4; ++k)
        mixer->lanIp[k]->setInt(octets[k]);
    // Tab 4 is the audio page, so the copy and the texts are refreshed on a change to a page other
    // than the network ones too.
    s.tabs.setCurrentTabIndex(4);
    s.tabs.getTabbedButtonBar().dispatchPendingMessages();
    EXPECT_STREQ(local->setup->network->lanip[0]->getStringRef(), "192.168.7.42");
    s.tabs.setCurrentTabIndex(3); // the tabbed component sizes the page here, before its box is made stale
    xTextbox* address = nullptr;
    // The page does not offer its address box by name, so it is searched for among the children.
    // The cast gives null if the child found is not an xTextbox.
    for (juce::Component* child : pLanSetup[0]->getChildren())
        if (child->getName() == "IP Address")
            address = dynamic_cast<xTextbox*>(child);
    ASSERT_NE(address, nullptr);
    // The page has already been sized by the switch to tab 3, so only the handling of the pending
    // message can replace this text.
    address->setText("stale", false);
    s.tabs.getTabbedButtonBar().dispatchPendingMessages();
    EXPECT_EQ(address->getText(), "192.168.7.42") << "the LAN page re-lays itself out from the fresh copy";
    EXPECT_EQ(litButtons(s.tabs), std::vector<int>{3});
}

TEST_F(ModulesTest, ClickingATabOrItsImageButtonLeavesExactlyOneLitButton)
{
    SetupModule& s = setupModule();
    // Press and release are sent separately so that the state between them can be checked: the tab
    // index and the light have to follow the press itself.
    corvel::test::pressMouse(*s.tabs.getTabImageButton(4));
    EXPECT_EQ(s.tabs.getCurrentTabIndex(), 4);
    EXPECT_EQ(litButtons(s.tabs), std::vector<int>{4}) << "lit at once, before the tab message";
    corvel::test::releaseMouse(*s.tabs.getTabImageButton(4));
    s.tabs.getTabbedButtonBar().dispatchPendingMessages();
    EXPECT_EQ(litButtons(s.tabs), std::vector<int>{4});

    // The second route goes through the tab button instead of the image button on it. Button 4 was
    // lit before, so the expected {1} also proves that it has gone out.
    corvel::test::pressMouse(*s.tabs.getTabbedButtonBar().getTabButton(1));
    EXPECT_EQ(s.tabs.getCurrentTabIndex(), 1) << "the tab itself fires on mouse down";
    corvel::test::releaseMouse(*s.tabs.getTabbedButtonBar().getTabButton(1));
    s.tabs.getTabbedButtonBar().dispatchPendingMessages();
    EXPECT_EQ(litButtons(s.tabs), std::vector<int>{1});

    RoutingModule& r = routingModuleFor(2);
    corvel::test::click(*r.tabs.getTabImageButton(2));
    EXPECT_EQ(r.tabs.getCurrentTabIndex(), 2);
    corvel::test::click(*r.tabs.getTabbedButtonBar().getTabButton(1));
    r.tabs.getTabbedButtonBar().dispatchPendingMessages();
    EXPECT_EQ(r.tabs.getCurrentTabIndex(), 1);
    EXPECT_EQ(litButtons(r.tabs), std::vector<int>{1});
    // Tab 1 of the three-tab layout is kind 4, so the clicks went through the same tab-change
    // handling as a change made by code.
    EXPECT_EQ(scopes(), (std::vector<int>{0, 0, 0, 0, 1, 0}));
}

TEST_F(ModulesTest, PresetButtonsSaveTheRoutingAndOpenTheLoadCallOut)
{
    RoutingModule& r = routingModuleFor(0);
    // The buttons are placed from the right edge: save covers 812 to 842 and load 846 to 876,
    // which leaves 4 pixels between them and 4 at the edge.
    EXPECT_EQ(r.saveButton.getBounds(), juce::Rectangle<int>(880 - 68, 2, 30, 30));
    EXPECT_EQ(r.loadButton.getBounds(), juce::Rectangle<int>(880 - 34, 2, 30, 30));
    // In JUCE a child with a higher index lies in front and receives the mouse first. Behind the
    // tabs, the buttons would be covered by the tab bar.
    EXPECT_GT(r.getIndexOfChildComponent(&r.loadButton), r.getIndexOfChildComponent(&r.tabs))
        << "the buttons sit over the tab bar";
    r.tabs.setCurrentTabIndex(4);

    corvel::test::ScriptedFileDialogs files; // the save's file chooser is cancelled
    corvel::test::click(r.saveButton);
    corvel::test::click(r.loadButton);
    ASSERT_EQ(files.requests.size(), 1u) << "the save asks for a file; the load opens its call-out";
    EXPECT_EQ(files.requests[0].title, "Save as routing (scene) file...");

    juce::CallOutBox* box = nullptr;
    // A call-out box launched without a parent is a desktop window of its own, so it is looked for
    // there and not among the module's children.
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* b = dynamic_cast<juce::CallOutBox*>(juce::Desktop::getInstance().getComponent(i)))
            box = b;
    ASSERT_NE(box, nullptr) << "the call-out sits on the desktop";
    RoutingPresetSelect* content = nullptr;
    // Keeps the first child of the right type; later children do not replace it.
    for (juce::Component* c : box->getChildren())
        content = content != nullptr ? content : dynamic_cast<RoutingPresetSelect*>(c);
    ASSERT_NE(content, nullptr) << "the call-out holds the routing-preset selector";
    EXPECT_EQ(content->getWidth(), RoutingPresetSelect::popupWidth);
    EXPECT_EQ(content->getHeight(), RoutingPresetSelect::popupHeight);
    // The safe pointer turns null when the box is deleted. The deletion follows the end of the
    // modal state through the message queue, so the queue is drained before the check.
    juce::Component::SafePointer<juce::CallOutBox> alive(box);
    box->exitModalState(0);
    corvel::test::drainMessages();
    EXPECT_EQ(alive.getComponent(), nullptr);
}

namespace
{
// The lit tabs of a module's screenshot: the tabs with blue in them (the current tab's text and icon).
template <typename Module> std::vector<int> blueTabs(Module& module, const char* png)
{
    // At scale 1.0 one image pixel is one component unit, so component bounds can be used directly
    // to pick areas of the image.
    const juce::Image shot = module.createComponentSnapshot(module.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE(corvel::test::saveArtefactPng(shot, png));
    std::vector<int> blue;
    auto& bar = module.tabs.getTabbedButtonBar();
    for (int k = 0; k < bar.getNumTabs(); ++k)
    {
        // The tab's bounds are relative to the tab itself and have to be converted to the module's
        // coordinates. More than 20 bluish pixels are required, so a few stray ones do not count
        // as lit.
        juce::Component* tab = bar.getTabButton(k);
        if (corvel::test::countPixels(shot, module.getLocalArea(tab, tab->getLocalBounds()), corvel::test::isBluish) >
            20)
            blue.push_back(k);
    }
    return blue;
}
} // namespace

TEST_F(ModulesTest, ScreenshotsShowTheCurrentTabLitAndItsPage)
{
    SetupModule& s = setupModule();
    EXPECT_EQ(blueTabs(s, "setup_module.png"), std::vector<int>{0});
    EXPECT_EQ(s.tabs.getCurrentContentComponent(), pConnect.get());
    s.tabs.setCurrentTabIndex(3);
    s.tabs.getTabbedButtonBar().dispatchPendingMessages();
    EXPECT_EQ(blueTabs(s, "setup_module_lan.png"), std::vector<int>{3});
    EXPECT_EQ(s.tabs.getCurrentContentComponent(), pLanSetup[0].get());

    // Checked before the next line, which destroys this module and leaves r0 dangling.
    RoutingModule& r0 = routingModuleFor(0);
    EXPECT_EQ(blueTabs(r0, "inout_module_model0.png"), std::vector<int>{0});
    RoutingModule& r = routingModuleFor(2);
    r.tabs.setCurrentTabIndex(1);
    r.tabs.getTabbedButtonBar().dispatchPendingMessages();
    EXPECT_EQ(blueTabs(r, "inout_module_model2.png"), std::vector<int>{1});

    // Inside their windows, with the title bar: the title in its blue above the module.
    mc.showSetupWindow(true);
    mc.showRoutingWindow(true);
    ASSERT_NE(mc.setupWindow, nullptr);
    ASSERT_NE(mc.routingWindow, nullptr);
    for (auto* w : {mc.setupWindow.get(), mc.routingWindow.get()})
    {
        const juce::Image shot = w->createComponentSnapshot(w->getLocalBounds(), true, 1.0f);
        EXPECT_TRUE(
            corvel::test::saveArtefactPng(shot, w == mc.setupWindow.get() ? "setup_window.png" : "inout_window.png"));
        // The middle third of the title bar holds the centred title and leaves out both ends. The
        // rectangle is in window coordinates, because the snapshot was taken of the whole window.
        const juce::Rectangle<int> title(w->getWidth() / 3, 0, w->getWidth() / 3, w->getTitleBarHeight());
        EXPECT_GT(corvel::test::countPixels(shot, title, corvel::test::isBluish), 20) << w->getName();
        // The content starts one pixel below the title bar.
        EXPECT_EQ(w->getContentComponent()->getY(), w->getTitleBarHeight() + 1) << w->getName();
    }
    mc.saveWindowsStates(false);
}

// Through the Setup and In/Out windows: the module takes the focus when its window opens, so a key press that the
// window's peer delivers reaches the module, steps the tab and is used up there (the channel-page tabs stay put).
TEST_F(ModulesTest, StepKeysReachTheModuleInsideItsWindow)
{
    // Remembered so that the end of the test can show that none of the key presses also moved the
    // channel-page tabs.
    const int channelTab = mc.faderSection->pageTabs->getCurrentTabIndex();
    mc.showSetupWindow(true);
    ASSERT_NE(mc.setupWindow, nullptr);
    // Going through the peer takes the same path as a key from the system: the focused component
    // is asked first, then its parents. Calling keyPressed directly would not show whether the
    // focus is right.
    juce::ComponentPeer* peer = mc.setupWindow->getPeer();
    ASSERT_NE(peer, nullptr);
    SetupModule& s = *pSetupModule;
    // With false, only the module itself counts as holding the focus and not one of its children.
    // Without the focus the key presses below would go elsewhere, so the test stops here.
    ASSERT_TRUE(s.hasKeyboardFocus(false));
    s.tabs.setCurrentTabIndex(2);
    EXPECT_TRUE(peer->handleKeyPress(shiftRight));
    EXPECT_EQ(s.tabs.getCurrentTabIndex(), 3);
    EXPECT_TRUE(peer->handleKeyPress(shiftLeft));
    EXPECT_EQ(s.tabs.getCurrentTabIndex(), 2);

    mc.showRoutingWindow(true);
    ASSERT_NE(mc.routingWindow, nullptr);
    RoutingModule& r = *pRoutingModule;
    ASSERT_TRUE(r.hasKeyboardFocus(false));
    // The In/Out module has not been moved yet, so a single step from tab 0 must end on tab 1.
    EXPECT_TRUE(mc.routingWindow->getPeer()->handleKeyPress(shiftRight));
    EXPECT_EQ(r.tabs.getCurrentTabIndex(), 1);
    EXPECT_EQ(mc.faderSection->pageTabs->getCurrentTabIndex(), channelTab);
    mc.saveWindowsStates(false);
}
