// The whole editor against the emulator, driven as a new user looks around it after connecting without a
// synchronisation to a console whose settings differ from the editor's: every tab, every bank, strip selections on
// the Channel and Main tabs, every setup and In/Out tab, every utility window, the User 1, User 2 and DCA Spill
// windows holding input strips, DCA bank clicks with the spill open, "Show bus names", and the analyser closed while
// the Channel and Main tabs are shown; the console renames the selected strip, switches its equaliser and mounts a
// stick while those tabs are shown. The console receives nothing but what looking may send, and keeps every setting.
#include "e2e/editor_rig.h"

#include "app/modules.h"
#include "app/utility_popups.h"
#include "controls/controls_fixture.h"
#include "model/pfactory_console.h"
#include "model/pfactory_status.h"
#include "model/pfactory_strip.h"
#include "surface/channelstrip.h"
#include "surface/fadersection.h"
#include "surface/mainsection.h"
#include "surface/namefield.h"
#include "surface/section_fixture.h"
#include "surface/usersection.h"
#include "utility/guisetup.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvel::test
{
namespace
{
constexpr int channelTab = 1, mainTab = 7;

std::string pathOf(const Cparam* p)
{
    return p->getPath();
}

// A setting the console holds and the editor's fresh tree does not: the parameter and its value as "set" writes it.
struct ConsoleSetting
{
    Cparam* param;
    std::string value;
};

// DCA and mute groups on every strip that has them, automix groups on the input channels, the automix enables,
// names on every bus and effect send, a recorder file.
std::vector<ConsoleSetting> differingSettings()
{
    std::vector<ConsoleSetting> out;
    for (int s = 0; s <= 30; ++s)
    {
        Cchannel* ch = root->ch[s];
        out.push_back({ch->grp->dca, ",i " + std::to_string(1 << (s % 4))});
        out.push_back({ch->grp->mute, ",i " + std::to_string(1 + s % 15)});
        if (ch->automix != nullptr)
            out.push_back({ch->automix->group, ",i " + std::to_string(1 + s % 2)});
    }
    out.push_back({root->config->amixEnableX, ",i 1"});
    out.push_back({root->config->amixEnableY, ",i 1"});
    const char* const names[] = {"Wedges", "Side L", "Side R", "IEM 1", "IEM 2",
                                 "Sub",    "Plate",  "Hall",   "Slap",  "Echo"};
    for (int s = 21; s <= 30; ++s)
        out.push_back({root->ch[s]->config->name, ",s \"" + std::string(names[s - 21]) + "\""});
    out.push_back({root->stat->tape->file, ",s \"/REC/Show.wav\""});
    return out;
}

// The tick box of the GUI setup page with this text.
juce::Button* guiTick(const juce::String& text)
{
    for (juce::Component* c : pGuiSetup->getChildren())
        if (auto* b = dynamic_cast<juce::ToggleButton*>(c); b != nullptr && b->getButtonText() == text)
            return b;
    return nullptr;
}

class LookAroundE2E : public EditorRig
{
protected:
    // Runs one action of the walk, lets its records and their replies be handled, and keeps what the console
    // received that looking may not send, under the action's name.
    void look(const std::string& what, const std::function<void()>& act)
    {
        act();
        corvel::test::drainMessages();
        settle();
        for (const Received& r : mark())
            if (!allowedWhileLooking(r))
                unexpected.push_back(what + ": " + r.text());
    }

    void showTab(int tab) { mc->faderSection->pageTabs->setCurrentTabIndex(tab, true); }
    void clickBank(int bank) { click(mc->mainSection->getBankButton(bank)); }
    static void clickName(NameField& field)
    {
        field.mouseDown(eventAt(field, {20.0f, 15.0f}));
        field.mouseUp(eventAt(field, {20.0f, 15.0f}));
    }
    // Selects strip s as the user does: a click on its name field in the fader section (0-20), or on the master
    // strip's after a click on its bank.
    void select(int s)
    {
        if (s <= 20)
        {
            clickName(mc->faderSection->getStrip(s)->getNameField());
            return;
        }
        clickBank(s - 21); // strips 21-35 are the masters of banks 0-14
        corvel::test::drainMessages();
        settle();
        clickName(mc->mainSection->getMaster().getStrip().getNameField());
    }
    // Opens the window of entry k of the Utility button's menu.
    void openUtility(int k)
    {
        clickWith(mc->mainSection->getUtilityButton(), leftButton);
        corvel::test::drainMessages();
        Cutilityselect* menu = shownCallOut<Cutilityselect>();
        ASSERT_NE(menu, nullptr);
        click(*menu->getButton(k));
        corvel::test::drainMessages();
    }
    // Adds the strips to a user layer through its window's strip selector.
    void addStrips(UserSection& section, const std::vector<int>& strips)
    {
        clickWith(section.getSelectButton(), leftButton);
        corvel::test::drainMessages();
        Cuserchnselect* selector = shownCallOut<Cuserchnselect>();
        ASSERT_NE(selector, nullptr);
        for (int s : strips)
        {
            click(*selector->getButton(s));
            settle();
        }
        closeCallOuts();
    }
    static void close(std::unique_ptr<juce::DocumentWindow>& window)
    {
        if (window != nullptr)
            window->closeButtonPressed();
    }

    std::vector<std::string> unexpected;
};
} // namespace

TEST_F(LookAroundE2E, LookingAroundSendsNothingButWhatLookingMaySendAndTheConsoleKeepsItsSettings)
{
    openEditor();
    const std::vector<ConsoleSetting> console = differingSettings();
    for (const ConsoleSetting& c : console)
        setOnConsole(pathOf(c.param) + " " + c.value);
    for (Cuserchannels* layer : root->localprefs->userlayer)
    {
        layer->count->setInt(0);
        layer->showmix->setInt(1);
    }
    root->localprefs->activedca->setInt(0);
    showTab(0);
    settle();
    ASSERT_NO_FATAL_FAILURE(connect());

    for (int tab = 0; tab < FaderSection::numTabs; ++tab)
        look("tab " + std::to_string(tab), [&] { showTab(tab); });
    showTab(channelTab);
    for (int bank = 0; bank < 15; ++bank)
        look("bank " + std::to_string(bank), [&] { clickBank(bank); });
    look("bank 10", [&] { clickBank(10); });

    for (int tab : {channelTab, mainTab})
    {
        look("tab " + std::to_string(tab), [&] { showTab(tab); });
        for (int s : {0, 2, 16, 18, 21, 27, 31, 32, 0})
            look("tab " + std::to_string(tab) + ", strip " + std::to_string(s), [&] { select(s); });
        look("bank 10", [&] { clickBank(10); });
    }

    look("Setup", [&] { clickWith(mc->mainSection->getSetupButton(), leftButton); });
    ASSERT_NE(mc->setupWindow, nullptr);
    for (int t = 0; t < SetupModuleTabbedComponent::numTabs; ++t)
        look("Setup tab " + std::to_string(t), [&] { pSetupModule->tabs.setCurrentTabIndex(t, true); });
    // The GUI setup page is shown: "Show bus names" off and on again.
    juce::Button* busNames = guiTick("Show bus names");
    ASSERT_NE(busNames, nullptr);
    look("Show bus names off", [&] { click(*busNames); });
    look("Show bus names on", [&] { click(*busNames); });
    EXPECT_EQ(mc->mainSection->getBankButton(0).getButtonText(), "Bus 1") << "the editor has not read the names";
    look("Setup closed", [&] { close(mc->setupWindow); });

    look("In/Out", [&] { clickWith(mc->mainSection->getInOutButton(), leftButton); });
    ASSERT_NE(mc->routingWindow, nullptr);
    for (int t = 0; t < pRoutingModule->tabs.getNumTabs(); ++t)
        look("In/Out tab " + std::to_string(t), [&] { pRoutingModule->tabs.setCurrentTabIndex(t, true); });
    look("In/Out closed", [&] { close(mc->routingWindow); });

    look("Snapshots", [&] { clickWith(mc->mainSection->getSnapshotsButton(), leftButton); });
    look("Snapshots closed", [&] { close(mc->sceneWindow); });
    // This model has no recorder button; the window is the one it opens on the models that have one.
    look("Recorder", [&] { mc->showRecorderWindow(true); });
    look("Recorder closed", [&] { close(mc->recorderWindow); });
    const char* const utilities[] = {"Meter", "RTA", "Buses", "DCAs"};
    for (int k = 0; k < 4; ++k)
        look(utilities[k], [&] { openUtility(k); });
    for (auto* w : {&mc->mainMeterWindow, &mc->rtaWindow, &mc->busesWindow, &mc->dcasWindow})
    {
        ASSERT_NE(*w, nullptr);
        look((*w)->getName().toStdString() + " closed", [&] { close(*w); });
    }

    // The user windows filled with input strips (and one bus) through their strip selectors.
    look("User 1", [&] { openUtility(4); });
    ASSERT_NE(pUserModule[0], nullptr);
    look("User 1 strips", [&] { addStrips(*pUserModule[0], {0, 2, 15, 16, 21}); });
    EXPECT_EQ(pUserModule[0]->getSlotCount(), 5);
    look("User 2", [&] { openUtility(5); });
    ASSERT_NE(pUserModule[1], nullptr);
    look("User 2 strips", [&] { addStrips(*pUserModule[1], {1, 3, 17}); });
    // The console assigns channels 2 and 5 and bus 1 to DCAs, as it holds them: the spill shows them.
    look("DCA members from the console",
         [&]
         {
             for (int s : {1, 4, 21})
                 pushFromConsole(pathOf(root->ch[s]->grp->dca) + " ,i " + std::to_string(1 << (s % 4)));
             ASSERT_TRUE(pumpUntil([] { return root->ch[21]->grp->dca->getInt() == 2; }));
         });
    look("DCA Spill", [&] { openUtility(6); });
    ASSERT_NE(pDcaSpillModule, nullptr);
    for (int bank : {12, 11, 14, 12})
        look("DCA Spill, bank " + std::to_string(bank), [&] { clickBank(bank); });
    EXPECT_EQ(pDcaSpillModule->stripOfSlot(1), 1) << "DCA 2 holds channel 2";
    look("bank 10", [&] { clickBank(10); });
    for (auto* w : {&mc->userWindow[0], &mc->userWindow[1], &mc->dcaSpillWindow})
        look((*w)->getName().toStdString() + " closed", [&] { close(*w); });

    // The console changes the selected strip while the Channel tab, then the Main tab is shown; the analyser is
    // opened and closed on both.
    Cchannel& first = *root->ch[0];
    struct Push
    {
        int tab;
        const char* name;
        int eqOn, mounted;
    };
    for (const Push& p : {Push{channelTab, "Kick", 0, 0}, Push{mainTab, "Kick In", 1, 1}})
    {
        const std::string tab = "tab " + std::to_string(p.tab) + ", ";
        look(tab + "strip 0",
             [&]
             {
                 showTab(p.tab);
                 select(0);
             });
        look(tab + "rename",
             [&]
             {
                 pushFromConsole(pathOf(first.config->name) + " ,s \"" + p.name + "\"");
                 ASSERT_TRUE(pumpUntil([&] { return std::string(first.config->name->getStringRef()) == p.name; }));
             });
        look(tab + "eq/on",
             [&]
             {
                 pushFromConsole(pathOf(first.eq->on) + " ,i " + std::to_string(p.eqOn));
                 ASSERT_TRUE(pumpUntil([&] { return first.eq->on->getInt() == p.eqOn; }));
             });
        look(tab + "usbmounted",
             [&]
             {
                 pushFromConsole(pathOf(root->stat->usbmounted) + " ,i " + std::to_string(p.mounted));
                 ASSERT_TRUE(pumpUntil([&] { return root->stat->usbmounted->getInt() == p.mounted; }));
             });
        look(tab + "RTA", [&] { openUtility(1); });
        ASSERT_NE(mc->rtaWindow, nullptr);
        look(tab + "RTA closed", [&] { close(mc->rtaWindow); });
    }

    std::string list;
    for (const std::string& u : unexpected)
        list += "\n  " + u;
    EXPECT_TRUE(unexpected.empty()) << unexpected.size() << " writes while looking:" << list;
    for (const ConsoleSetting& c : console)
        EXPECT_TRUE(emulator.stores(pathOf(c.param), c.value))
            << emulator.command("get " + pathOf(c.param)).value_or("no answer") << ", set " << c.value;
}
} // namespace corvel::test
