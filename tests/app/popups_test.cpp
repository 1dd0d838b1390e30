// The pop-ups on a real main content component with the stand-in pages: the user-list rules of the strip selector as
// one table, DCA Spill membership with the link partner lit but not written, the DCA chooser's colours, the named GUI
// scales re-notifying a position already held, the fit-to-width and fit-to-height factors, the window menu (the RTA
// warning while offline), which pop-ups close their call-out box, and a screenshot of the pop-ups showing their sizes,
// the chosen strips and the active DCA.
#include "app/app_fixture.h"

#include "app/MainComponent.h"
#include "app/utility_popups.h"
#include "controls/colours.h"
#include "controls/controls_fixture.h"
#include "link/OscCom.h"
#include "model/pfactory_console.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace
{
// Fixture for the pop-ups, which each test builds on the same content component. The parameters
// they read and write are reached through root, so a test prepares those first and builds the
// pop-up afterwards.
class PopupsTest : public corvel::test::ShellTest
{
protected:
    PopupsTest() : window("main", juce::Colours::black, 0, false), mc(&window)
    {
        // The desktop scale belongs to the whole process and not to one window, so it is brought
        // to a known value before each test and again in the destructor; FitToWidthAndHeight
        // changes it to 2.0.
        juce::Desktop::getInstance().setGlobalScaleFactor(1.0f);
        EXPECT_TRUE(drainQueue());
    }
    ~PopupsTest() override
    {
        mc.saveWindowsStates(false);
        juce::Desktop::getInstance().setGlobalScaleFactor(1.0f);
    }

    // Writes a whole list: the entries, then 0 in each slot that is left, then the count. At most
    // numChannels entries may be passed, as the count is taken from the vector's size. The zeros
    // matter because listOf reports anything else beyond the count.
    static void setList(Cuserchannels* list, const std::vector<int>& entries)
    {
        for (int k = 0; k < Cuserchannels::numChannels; ++k)
            list->channel[k]->setInt(k < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(k)] : 0);
        list->count->setInt(static_cast<int>(entries.size()));
    }

    // The list's entries in use; an entry beyond the count that is not 0 is reported as a failure.
    static std::vector<int> listOf(const Cuserchannels* list)
    {
        std::vector<int> entries;
        // Only the count tells where the list ends. The value 0 cannot mark the end, because it is
        // also the index of the first strip.
        const int count = list->count->getInt();
        for (int k = 0; k < Cuserchannels::numChannels; ++k)
        {
            if (k < count)
                entries.push_back(list->channel[k]->getInt());
            else
                EXPECT_EQ(list->channel[k]->getInt(), 0) << "entry " << k << " beyond the count";
        }
        return entries;
    }

    // The modal alert box on the desktop (the connection page keeps a non-modal one of its own).
    static juce::AlertWindow* openAlert()
    {
        // Goes through the top-level components and returns the first alert that is currently
        // modal, or null if there is none. Without the modal test the connection page's own box
        // could be returned.
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* a = dynamic_cast<juce::AlertWindow*>(juce::Desktop::getInstance().getComponent(i)))
                if (a->isCurrentlyModal())
                    return a;
        return nullptr;
    }

    // Declared before mc, which keeps its address, and therefore destroyed after it.
    juce::DocumentWindow window;
    MainContentComponent mc;
};

// Serves both as the index of the "Blank" button and as the value stored in a list for a blank
// position.
constexpr int blank = Cuserchnselect::blankIndex;

// A look and feel that notes the title and message of every alert box it builds.
struct AlertRecordingLook : juce::LookAndFeel_V4
{
    // The base class still builds the real alert box, so the test can find it on the desktop and
    // close it. Only the two texts are noted on the way.
    juce::AlertWindow* createAlertWindow(const juce::String& title, const juce::String& message, const juce::String& b1,
                                         const juce::String& b2, const juce::String& b3, juce::MessageBoxIconType icon,
                                         int numButtons, juce::Component* associated) override
    {
        titles.add(title);
        messages.add(message);
        return juce::LookAndFeel_V4::createAlertWindow(title, message, b1, b2, b3, icon, numButtons, associated);
    }

    juce::StringArray titles, messages;
};
} // namespace

TEST_F(PopupsTest, UserListRules)
{
    // Strip 10 is left out so that a click on its button is an attempt to add a strip and not to
    // remove one. The loop takes 20 of the 21 strips, and with a blank after each that makes 40
    // entries.
    std::vector<int> full; // 40 entries: strips 0-9 and 11-20, each followed by a blank
    for (int s = 0; s <= 20; ++s)
        if (s != 10)
        {
            full.push_back(s);
            full.push_back(blank);
        }
    ASSERT_EQ(full.size(), 40u);

    struct Case
    {
        // Printed with each failure, to tell which row of the table broke.
        const char* what;
        // The list before the pop-up opens.
        std::vector<int> start;
        std::vector<int> clicks; // button indices, 36 = "Blank"
        // For {1, 2, 3} with two clicks on 1, the first click removes it and leaves {2, 3}; the
        // second appends it, so {2, 3, 1} is expected.
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"an empty list never starts with a blank", {}, {blank}, {}},
        {"no two blanks appended in a row", {}, {2, blank, blank}, {2, blank}},
        {"strips are appended at the end", {4}, {31, 35, 16}, {4, 31, 35, 16}},
        {"removing the first strip drops the leading blank", {2, blank, 5}, {2}, {5}},
        {"removing the last strip drops the trailing blank", {2, blank, 5}, {5}, {2}},
        {"two blanks brought together stay", {2, blank, 5, blank, 7}, {5}, {2, blank, blank, 7}},
        {"removing the only strip empties the list", {7}, {7}, {}},
        {"a full list takes no strip", full, {10}, full},
        {"a full list takes no blank", full, {blank}, full},
        {"a strip removed and added again goes to the end", {1, 2, 3}, {1, 1}, {2, 3, 1}},
    };
    for (const Case& c : cases)
    {
        // Both user layers have to follow the same rules, so each case runs on layer 0 and on
        // layer 1.
        for (int layer = 0; layer < 2; ++layer)
        {
            Cuserchannels* list = root->localprefs->userlayer[layer];
            // Filled before the pop-up is built, because the buttons take their state from the
            // list when it opens.
            setList(list, c.start);
            Cuserchnselect popup(&mc, layer);
            EXPECT_EQ(popup.getHeight(), Cuserchnselect::popupHeight);
            // Stops before "Blank", which is not a strip and has a state rule of its own, checked
            // after the clicks.
            for (int j = 0; j < blank; ++j)
                EXPECT_EQ(popup.getButton(j)->getToggleState(),
                          std::find(c.start.begin(), c.start.end(), j) != c.start.end())
                    << c.what << ": button " << j;
            for (int j : c.clicks)
                corvel::test::click(*popup.getButton(j));
            EXPECT_EQ(listOf(list), c.expected) << c.what << " (layer " << layer << ")";
            EXPECT_TRUE(popup.getButton(blank)->getToggleState()) << "Blank stays on";
            // The click on strip 10 has toggled its button on, but the full list refused the
            // strip. The button has to go back off, or it would show a strip that is not in the
            // list.
            if (c.start == full)
            {
                EXPECT_FALSE(popup.getButton(10)->getToggleState()) << "switched back off";
            }
        }
    }

    // A strip that left the list while the pop-up was open: switching its button off changes nothing.
    Cuserchannels* list = root->localprefs->userlayer[0];
    // The order makes the case: the pop-up is built while strip 3 is in the list, so its button is
    // on, and the list changes underneath it. The click then asks for the removal of an entry that
    // is no longer there.
    setList(list, {3, 8});
    Cuserchnselect popup(&mc, 0);
    setList(list, {8});
    corvel::test::click(*popup.getButton(3));
    EXPECT_EQ(listOf(list), std::vector<int>{8});
    // The 3 comes from the last row of the table, which left {2, 3, 1} in layer 1.
    EXPECT_EQ(root->localprefs->userlayer[1]->count->getInt(), 3) << "the other layer is untouched";

    // The layout rows.
    EXPECT_EQ(popup.getButton(20)->getBounds(), juce::Rectangle<int>(182, 73, 43, 32));
    EXPECT_EQ(popup.getButton(35)->getBounds(), juce::Rectangle<int>(137, 178, 43, 32));
    EXPECT_EQ(popup.getButton(blank)->getBounds(), juce::Rectangle<int>(272, 178, 88, 32));
}

TEST_F(PopupsTest, DcaSpillMembershipLightsTheLinkPartnerWithoutWritingIt)
{
    Clocalprefs* prefs = root->localprefs;
    // The active DCA counts from 0, so 2 means DCA 3. Its bit in a strip's dca mask is 1 << 2 = 4,
    // the value expected after the clicks below.
    prefs->activedca->setInt(2);
    // In this mode the buttons take their first state from the list, hence 5 and 6 are on. Entry
    // 34 has no button here, as the pop-up ends at strip 26.
    setList(prefs->userlayer[2], {34, 5, 6});
    // One link parameter covers a pair: chlink[0] joins strips 0 and 1, and buslink[0] joins
    // strips 21 and 22.
    root->config->chlink[0]->setInt(1);  // channels 1-2
    root->config->chlink[1]->setInt(0);  // channels 3-4
    root->config->buslink[0]->setInt(1); // buses 1-2
    root->ch[0]->grp->dca->setInt(1);    // in DCA 1
    root->ch[1]->grp->dca->setInt(0);
    // Cleared so that a mask of 4 or 0 found later comes from a click and not from an earlier
    // value.
    for (int j : {2, 3, 21, 22})
        root->ch[j]->grp->dca->setInt(0);

    Cuserchnselect popup(&mc, 2);
    EXPECT_EQ(popup.getHeight(), Cuserchnselect::spillHeight);
    EXPECT_EQ(popup.getButton(Cuserchnselect::numSpillButtons), nullptr) << "strips 0-26 only";
    EXPECT_TRUE(popup.getButton(5)->getToggleState());
    EXPECT_TRUE(popup.getButton(6)->getToggleState());
    EXPECT_FALSE(popup.getButton(0)->getToggleState());
    // The writes above are worked off first, while the offline logic is still active. The
    // partners' values are read after that, so they include anything the logic has changed.
    ASSERT_TRUE(drainQueue());
    // The offline logic would mirror a linked pair through the queue, as the mixer does; the clicks run without it
    // so that any write to a partner would be the pop-up's.
    const int partnerBefore = root->ch[1]->grp->dca->getInt();
    const int busPartnerBefore = root->ch[21]->grp->dca->getInt();
    // The queue is drained after the click, outside the part that runs without the offline logic.
    // The result of the drain is returned so that each caller can assert it.
    auto clickStrip = [&](int j)
    {
        runWithoutOfflineLogic([&] { corvel::test::click(*popup.getButton(j)); });
        return drainQueue();
    };

    // Forgets the records handed out so far, so that the count for activedca below belongs to this
    // one click.
    clearHandedOut();
    ASSERT_TRUE(clickStrip(0));
    // The old mask was 1. Adding the bit would have given 5; the expected 4 shows that the mask is
    // replaced.
    EXPECT_EQ(root->ch[0]->grp->dca->getInt(), 4) << "DCA 3 only: it left DCA 1";
    EXPECT_TRUE(popup.getButton(1)->getToggleState()) << "the linked partner lights";
    EXPECT_EQ(root->ch[1]->grp->dca->getInt(), partnerBefore) << "the partner is not written";
    // The value of activedca stays 2, so this record is a repeated notification and not a change.
    EXPECT_EQ(recordsOf(prefs->activedca), 1) << "the spill window is told to rebuild";
    EXPECT_EQ(prefs->activedca->getInt(), 2);

    // The second click on the same strip toggles it off. The partner's button must go out with it,
    // although the partner's parameter was not involved in either click.
    ASSERT_TRUE(clickStrip(0));
    EXPECT_EQ(root->ch[0]->grp->dca->getInt(), 0) << "off leaves every DCA";
    EXPECT_FALSE(popup.getButton(1)->getToggleState());
    EXPECT_EQ(root->ch[1]->grp->dca->getInt(), partnerBefore);

    ASSERT_TRUE(clickStrip(2)); // channels 3-4 are not linked
    EXPECT_EQ(root->ch[2]->grp->dca->getInt(), 4);
    EXPECT_FALSE(popup.getButton(3)->getToggleState());

    // Here the second strip of a pair is clicked, so the partner is the one below it, 21. In the
    // first click it was the one above.
    ASSERT_TRUE(clickStrip(22)); // bus 2 pairs with bus 1
    EXPECT_EQ(root->ch[22]->grp->dca->getInt(), 4);
    EXPECT_TRUE(popup.getButton(21)->getToggleState());
    EXPECT_EQ(root->ch[21]->grp->dca->getInt(), busPartnerBefore);
    // The pop-up writes the strips' masks only and leaves the list as it was.
    EXPECT_EQ(listOf(prefs->userlayer[2]), (std::vector<int>{34, 5, 6})) << "the spill list is the section's";
}

TEST_F(PopupsTest, DcaChooserShowsThePlainDcaColoursAndSetsTheActiveDca)
{
    // The values include 9 and 15 because only the low three bits choose the colour: 9 & 7 = 1 and
    // 15 & 7 = 7. The variants from 8 upwards are thus shown in the plain colour.
    const int colours[4] = {3, 0, 9, 15};
    for (int k = 0; k < 4; ++k)
        root->dca[k]->config->color->setInt(colours[k]);
    root->localprefs->activedca->setInt(1);

    UserDcaSelect popup(&mc);
    EXPECT_EQ(popup.getBounds().getWidth(), UserDcaSelect::popupWidth);
    EXPECT_EQ(popup.getBounds().getHeight(), UserDcaSelect::popupHeight);
    EXPECT_TRUE(popup.isAlwaysOnTop());
    for (int k = 0; k < 4; ++k)
    {
        xButton& b = *popup.getButton(k);
        EXPECT_EQ(b.getButtonText(), juce::String("DCA ") + juce::String(k + 1));
        const juce::uint32 expected = namecolours[colours[k] & 7];
        // The off and the on state use the same text colour, so a button keeps its DCA's colour
        // when it becomes the active one.
        EXPECT_EQ(b.findColour(juce::TextButton::textColourOffId).getARGB(), expected) << k;
        EXPECT_EQ(b.findColour(juce::TextButton::textColourOnId).getARGB(), expected) << k;
        EXPECT_EQ(b.getToggleState(), k == 1);
        // Four buttons of 43 with 2 between them, which starts them at 2, 47, 92 and 137.
        EXPECT_EQ(b.getBounds(), juce::Rectangle<int>(2 + 45 * k, 3, 43, 32));
    }
    // Pins one colour as a number. The loop compares with the table itself and would not notice a
    // changed entry.
    EXPECT_EQ(popup.getButton(2)->findColour(juce::TextButton::textColourOffId).getARGB(), 0xfffb3333u);

    // The button labelled "DCA 4" stores 3, as activedca counts from 0.
    corvel::test::click(*popup.getButton(3));
    EXPECT_EQ(root->localprefs->activedca->getInt(), 3);
}

// Positions are compared, not floats: "Medium" stores 1.351, so choosing it again must still re-notify.
TEST_F(PopupsTest, NamedScalesReNotifyAPositionAlreadyHeld)
{
    Cparam* guiscale = root->localprefs->guiscale;
    // A known starting position, drained so that its own record is out of the way before the steps
    // begin.
    guiscale->setFloat(1.0f);
    ASSERT_TRUE(drainQueue());

    struct Step
    {
        int button;
        // How many records the click must produce for guiscale. It is 1 even where the same button
        // is pressed twice in a row and the position does not move.
        int records;
    };
    const Step steps[] = {{0, 1}, {1, 1}, {1, 1}, {3, 1}, {3, 1}, {0, 1}};
    for (const Step& s : steps)
    {
        // Makes the content larger than the base size in each step, so that 1154 x 712 afterwards
        // can only come from the click.
        mc.setSize(1400, 800);
        GuiScaleSelect popup(&mc);
        // Cleared after the pop-up is built, so nothing its constructor might send is counted for
        // the click.
        clearHandedOut();
        corvel::test::click(*popup.getButton(s.button));
        EXPECT_EQ(mc.getWidth(), 1154) << "the content is set to the base size at once";
        EXPECT_EQ(mc.getHeight(), 712);
        // Both sides are positions of the parameter's law. A comparison of the floats would fail
        // for Medium, whose stored value is not exactly the one in the table.
        EXPECT_EQ(guiscale->getInt(), guiscale->law().positionFor(scaling[s.button]));
        ASSERT_TRUE(drainQueue());
        EXPECT_EQ(recordsOf(guiscale), s.records) << "button " << s.button;
    }
    // Guards the test itself: if the Medium factor survived the way to a position and back
    // unchanged, the repeated Medium step would no longer cover the case where float and position
    // disagree.
    EXPECT_NE(guiscale->law().valueAt(guiscale->law().positionFor(scaling[1])), scaling[1])
        << "the stored Medium factor differs from the float";
}

TEST_F(PopupsTest, FitToWidthAndHeight)
{
    struct Case
    {
        int button; // 4 width, 5 height
        // The expected factor is the content's size times this scale, divided by the base size.
        // With 2.0 and a width of 866 that is 1732 / 1154, about 1.501.
        float desktopScale;
        int width, height;
        float expected;
    };
    // The base size is 1154 x 712, so 1731 wide and 1068 high both give 1.5. The lower limit is
    // 0.5: 577 meets it exactly, 578 lies just above it, and 500 would give 0.43 and is raised. At
    // the top, 5000 would give 4.33 and has to land on the position of 3.0.
    const Case cases[] = {
        {4, 1.0f, 1731, 712, 1.5f},          {4, 1.0f, 500, 712, 0.5f},   {4, 1.0f, 578, 712, 578.0f / 1154.0f},
        {4, 1.0f, 577, 712, 0.5f},           {5, 1.0f, 1154, 1068, 1.5f}, {5, 1.0f, 1154, 300, 0.5f},
        {4, 2.0f, 866, 712, 1732.0f / 1154}, {4, 1.0f, 5000, 712, 3.0f},
    };
    Cparam* guiscale = root->localprefs->guiscale;
    for (const Case& c : cases)
    {
        // None of the cases expects 2.0, so a click that did nothing would be noticed.
        guiscale->setFloat(2.0f);
        juce::Desktop::getInstance().setGlobalScaleFactor(c.desktopScale);
        // Sets both dimensions, but only the one that the clicked button fits to may influence the
        // result.
        mc.setSize(c.width, c.height);
        GuiScaleSelect popup(&mc);
        corvel::test::click(*popup.getButton(c.button));
        EXPECT_EQ(guiscale->getInt(), guiscale->law().positionFor(c.expected))
            << c.button << " " << c.width << "x" << c.height << " at " << c.desktopScale;
        EXPECT_EQ(mc.getWidth(), c.width) << "the size is not touched";
    }
    EXPECT_EQ(guiscale->law().positionFor(1.5f), 10000);
    // Calls the calculation directly, without a pop-up or the rounding to a position, for one
    // value inside the range and one below it.
    EXPECT_FLOAT_EQ(GuiScaleSelect::fitScale(1731.0f, 1154.0f), 1.5f);
    EXPECT_FLOAT_EQ(GuiScaleSelect::fitScale(500.0f, 1154.0f), 0.5f);
}

TEST_F(PopupsTest, WindowMenuOpensTheWindowsAndWarnsAboutRtaOffline)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    // The RTA warning depends on being offline, so the test has no meaning otherwise.
    ASSERT_FALSE(osc_comm->online.load());
    // Lives on the stack while it is the default look. It has to be replaced as the default before
    // it goes out of scope, which happens after the block below.
    AlertRecordingLook look;
    juce::LookAndFeel::setDefaultLookAndFeel(&look);
    {
        auto content = std::make_unique<Cutilityselect>(&mc);
        // The plain pointer is taken before the move, because the call-out box owns the content
        // from then on.
        Cutilityselect* popup = content.get();
        juce::Component::SafePointer<juce::CallOutBox> box(
            &juce::CallOutBox::launchAsynchronously(std::move(content), {100, 100, 20, 20}, nullptr));
        corvel::test::click(*popup->getButton(1));
        EXPECT_EQ(mc.rtaWindow, nullptr) << "nothing opens";
        juce::AlertWindow* alert = openAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(look.titles, juce::StringArray("RTA not available!"));
        EXPECT_EQ(look.messages, juce::StringArray("Go online..."));
        EXPECT_EQ(alert->getNumButtons(), 1);
        // Closing the alert and deleting the call-out both go through the message queue, so the
        // two checks that follow need it drained.
        alert->exitModalState(0);
        corvel::test::drainMessages();
        EXPECT_EQ(box.getComponent(), nullptr) << "the call-out closes after the warning too";
        EXPECT_EQ(openAlert(), nullptr);
    }
    juce::LookAndFeel::setDefaultLookAndFeel(mc.lookAndFeels[0]);

    struct Case
    {
        int button;
        // A reference to the content component's own pointer and not a copy of its value. The
        // window is created by the click, so the pointer must be read again afterwards.
        const std::unique_ptr<juce::DocumentWindow>& owner;
        const char* title;
    };
    // Button 1 is missing because it opens no window while offline. The titles are compared
    // exactly, including the space at the end of "User 1 ".
    const Case cases[] = {{0, mc.mainMeterWindow, "Mon"},  {2, mc.busesWindow, "Buses"},
                          {3, mc.dcasWindow, "DCAs"},      {4, mc.userWindow[0], "User 1 "},
                          {5, mc.userWindow[1], "User 2"}, {6, mc.dcaSpillWindow, "DCA Spill"}};
    for (const Case& c : cases)
    {
        Cutilityselect popup(&mc);
        EXPECT_EQ(popup.getButton(c.button)->getBounds(), juce::Rectangle<int>(2, 3 + 32 * c.button, 68, 26));
        // The window must not exist yet, or the check after the click would pass without the click
        // having done anything.
        ASSERT_EQ(c.owner, nullptr);
        corvel::test::click(*popup.getButton(c.button));
        ASSERT_NE(c.owner, nullptr) << popup.getButton(c.button)->getButtonText();
        EXPECT_TRUE(c.owner->isVisible()) << c.title;
        EXPECT_EQ(c.owner->getName(), c.title);
    }
    EXPECT_EQ(openAlert(), nullptr);
}

TEST_F(PopupsTest, MenusAndTheDcaChooserCloseTheirCallOutTheStripSelectorStaysOpen)
{
    struct Case
    {
        const char* what;
        // Builds the pop-up inside the loop, as each call-out box takes ownership of its own
        // content.
        std::function<std::unique_ptr<juce::Component>()> make;
        // The pop-ups share no base class with getButton that the test could use, so each row
        // casts to the type its own make function creates. The two functions of a row must name
        // the same type.
        std::function<juce::Button*(juce::Component&)> button;
        // The strip selector is the one expected to stay, so that several strips can be chosen in
        // one go.
        bool closes;
    };
    const Case cases[] = {
        {"window menu", [this] { return std::make_unique<Cutilityselect>(&mc); },
         [](juce::Component& c) { return static_cast<Cutilityselect&>(c).getButton(2); }, true},
        {"size menu", [this] { return std::make_unique<GuiScaleSelect>(&mc); },
         [](juce::Component& c) { return static_cast<GuiScaleSelect&>(c).getButton(4); }, true},
        {"DCA chooser", [this] { return std::make_unique<UserDcaSelect>(&mc); },
         [](juce::Component& c) { return static_cast<UserDcaSelect&>(c).getButton(2); }, true},
        {"strip selector", [this] { return std::make_unique<Cuserchnselect>(&mc, 1); },
         [](juce::Component& c) { return static_cast<Cuserchnselect&>(c).getButton(12); }, false},
    };
    for (const Case& c : cases)
    {
        auto content = c.make();
        // Used only to find the button. Once the messages have been drained the pop-up may have
        // been deleted together with its box.
        juce::Component* popup = content.get();
        juce::Component::SafePointer<juce::CallOutBox> box(
            &juce::CallOutBox::launchAsynchronously(std::move(content), {300, 300, 20, 20}, nullptr));
        corvel::test::click(*c.button(*popup));
        corvel::test::drainMessages();
        EXPECT_EQ(box.getComponent() == nullptr, c.closes) << c.what;
        // The box that stays open is closed by hand, or it would remain on the desktop during the
        // tests that follow.
        if (box != nullptr)
        {
            box->exitModalState(0);
            corvel::test::drainMessages();
        }
    }
}

TEST_F(PopupsTest, ScreenshotShowsTheChosenStripsAndTheActiveDca)
{
    // Lists, colour and active DCA are set before the pop-ups are built, as these take their
    // appearance from them when constructed.
    setList(root->localprefs->userlayer[0], {0, 1, blank, 16, 31});
    setList(root->localprefs->userlayer[2], {33, 4, 5, 22});
    // Only the low three bits count, so 11 is shown as colour 3, the yellow looked for at the end.
    root->dca[1]->config->color->setInt(11);
    root->localprefs->activedca->setInt(1);
    Cutilityselect utility(&mc);
    GuiScaleSelect scale(&mc);
    Cuserchnselect user(&mc, 0);
    Cuserchnselect spill(&mc, 2);
    UserDcaSelect dcas(&mc);
    juce::Component* all[] = {&utility, &scale, &user, &spill, &dcas};

    EXPECT_EQ(utility.getBounds(), juce::Rectangle<int>(Cutilityselect::popupWidth, Cutilityselect::popupHeight));
    EXPECT_EQ(scale.getBounds(), juce::Rectangle<int>(GuiScaleSelect::popupWidth, GuiScaleSelect::popupHeight));
    EXPECT_EQ(dcas.getBounds(), juce::Rectangle<int>(UserDcaSelect::popupWidth, UserDcaSelect::popupHeight));

    // Five pop-ups side by side with a margin of 10 before each and one after the last: 1050 + 6 *
    // 10 = 1110 wide. The height is that of the tallest pop-up, 224, with 10 above and below.
    // These widths must keep up with the popupWidth constants, or the last pop-up is cut off.
    juce::Image sheet(juce::Image::ARGB, 72 + 72 + 362 + 362 + 182 + 6 * 10, 224 + 20, true);
    std::map<juce::Component*, juce::Point<int>> origin;
    {
        juce::Graphics g(sheet);
        // The grey is neither bluish nor yellowish, so the background adds nothing to the pixel
        // counts.
        g.fillAll(juce::Colour(0xff505050));
        int x = 10;
        for (juce::Component* c : all)
        {
            // Each pop-up's position on the sheet is kept, because button bounds are relative to
            // the pop-up and have to be moved by it before pixels are counted.
            g.drawImageAt(c->createComponentSnapshot(c->getLocalBounds(), true, 1.0f), x, 10);
            origin[c] = {x, 10};
            x += c->getWidth() + 10;
        }
    }
    ASSERT_TRUE(corvel::test::saveArtefactPng(sheet, "popups.png"));

    // The strips of each list are shown chosen (blue), the others not; the active DCA is yellow.
    const auto pixels = [&](juce::Component& popup, xButton* b, bool (*hue)(juce::Colour))
    { return b == nullptr ? -1 : corvel::test::countPixels(sheet, b->getBounds() + origin[&popup], hue); };
    // A button that does not exist gives -1 from the helper above, which fails both kinds of
    // check, the one for more than 10 and the one for exactly 0.
    for (int chosen : {0, 1, 16, 31})
        EXPECT_GT(pixels(user, user.getButton(chosen), corvel::test::isBluish), 10) << "user strip " << chosen;
    // Each of these strips is next to a chosen one, so a list shown one place off would be
    // noticed.
    for (int other : {2, 15, 30})
        EXPECT_EQ(pixels(user, user.getButton(other), corvel::test::isBluish), 0) << "user strip " << other;
    EXPECT_GT(pixels(spill, spill.getButton(4), corvel::test::isBluish), 10);
    EXPECT_EQ(pixels(spill, spill.getButton(0), corvel::test::isBluish), 0);
    // The button of the active DCA has to show its colour in the picture. DCA 1, which was given
    // no colour here, must not show any yellow.
    EXPECT_GT(pixels(dcas, dcas.getButton(1), corvel::test::isYellowish), 10);
    EXPECT_EQ(pixels(dcas, dcas.getButton(0), corvel::test::isYellowish), 0);
}
