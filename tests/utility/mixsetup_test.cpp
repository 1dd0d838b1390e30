// The mixer setup page with the real trees: the MIDI mirror (a click writes its bit, a mixer mask sets the switches
// and is never written back, also under two quick mixer changes), the enable rules by model and pass-through, the
// bound widgets' refresh, and a screenshot.
#include "utility/mixsetup.h"

#include "model/application.h"
#include "model/fresh_root.h"
#include "model/pfactory_local.h"
#include "utility/setup_pages_fixture.h"

namespace corvel::test
{
namespace
{
const char* const midiNames[mixsetup::numMidiBoxes] = {"DIN Rx", "DIN Tx",  "DIN X-OSC",        "USB Rx",
                                                       "USB Tx", "USB/OSC", "USB-DIN Pass Thru"};

class MixerSetupTest : public SetupPagesTest
{
protected:
    void SetUp() override
    {
        SetupPagesTest::SetUp();
        root->prefs->midiconfig->setInt(0);
        for (Cparam* p : local->setup->midicfg)
            p->setInt(0);
        root->prefs->usbifcmode->setInt(0);
        root->localprefs->invertmutes->setInt(0);
        page = std::make_unique<MixerSetup>();
        page->setSize(596, 380);
        deliver(*page);
    }
    void TearDown() override
    {
        page.reset();
        SetupPagesTest::TearDown();
    }

    juce::Button& midiBox(int k) { return button(*page, midiNames[k]); }
    std::vector<sMSG> deliverPage() { return deliver(*page); }

    std::unique_ptr<MixerSetup> page;
};
} // namespace

TEST_F(MixerSetupTest, AClickWritesOnlyItsBitAndTheMixerMaskSetsTheSwitches)
{
    root->prefs->midiconfig->setInt(0b0000001);
    deliverPage();
    ASSERT_TRUE(midiBox(0).getToggleState());

    click(midiBox(4)); // "USB Tx"
    deliverPage();
    EXPECT_EQ(local->setup->midicfg[4]->getInt(), 1);
    EXPECT_EQ(root->prefs->midiconfig->getInt(), 0b0010001) << "bit 4 joins bit 0";
    EXPECT_TRUE(midiBox(4).getToggleState());
    click(midiBox(0));
    deliverPage();
    EXPECT_EQ(root->prefs->midiconfig->getInt(), 0b0010000);

    // 65 from the mixer: "DIN Rx" and pass-through ticked, the six others disabled by the new layout.
    root->prefs->midiconfig->setInt(65);
    deliverPage();
    for (int k = 0; k < mixsetup::numMidiBoxes; ++k)
    {
        SCOPED_TRACE(midiNames[k]);
        EXPECT_EQ(local->setup->midicfg[k]->getInt(), k == 0 || k == 6 ? 1 : 0);
        EXPECT_EQ(midiBox(k).getToggleState(), k == 0 || k == 6);
        EXPECT_EQ(midiBox(k).isEnabled(), k == 6);
    }
}

TEST_F(MixerSetupTest, TwoQuickMixerChangesAreNeverWrittenBack)
{
    // The mixer sets bit 2, then clears it again before the page has seen the switch change its first mask made.
    root->prefs->midiconfig->setInt(0b100);
    std::vector<sMSG> pending = sink->take();
    for (sMSG& r : pending)
        page->processMessage(&r); // sets midicfg 2, whose record is still queued
    root->prefs->midiconfig->setInt(0);
    const std::vector<sMSG> later = deliverPage();

    EXPECT_EQ(root->prefs->midiconfig->getInt(), 0) << "the mixer's newer value stands";
    EXPECT_EQ(countFor(later, root->prefs->midiconfig), 1) << "only the mixer's own change, none written back";
    EXPECT_EQ(local->setup->midicfg[2]->getInt(), 0);
    EXPECT_FALSE(midiBox(2).getToggleState());
}

TEST_F(MixerSetupTest, EnableRulesByModelAndPassThrough)
{
    struct Case
    {
        int model;
        bool passThrough;
        bool usb;
        bool din, usbMidi, pass;
    };
    const Case cases[] = {
        {0, false, true, true, true, true},    {1, false, true, true, true, true},
        {1, true, true, false, false, true},   {2, false, false, true, false, false},
        {3, false, false, true, false, false}, {3, true, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " pass-through " << c.passThrough);
        ScopedModel model(c.model);
        local->setup->midicfg[6]->setInt(c.passThrough ? 1 : 0);
        deliverPage();
        page->resized();
        for (int k = 0; k < mixsetup::numMidiBoxes; ++k)
            EXPECT_EQ(midiBox(k).isEnabled(), k < 3 ? c.din : k < 6 ? c.usbMidi : c.pass) << midiNames[k];
        juce::Button& usb18 = button(*page, "18/18 ch");
        EXPECT_EQ(usb18.isEnabled(), c.usb);
        EXPECT_EQ(usb18.getToggleState(), c.usb) << "the value is shown only while active";
        EXPECT_FALSE(button(*page, "2/2 ch").getToggleState());

        // A mixer change of the mode keeps an inactive group without a selection.
        root->prefs->usbifcmode->setInt(1);
        deliverPage();
        EXPECT_EQ(button(*page, "2/2 ch").getToggleState(), c.usb);
        root->prefs->usbifcmode->setInt(0);
        deliverPage();
    }
}

TEST_F(MixerSetupTest, BoundWidgetsRefreshFromTheirRecords)
{
    struct Case
    {
        const char* name;
        Cparam* param;
    };
    const Case cases[] = {
        {"Mute outputs at power cycle", root->prefs->ponmute},
        {"Preamp", root->config->linkPreamp},
        {"Fader, Mute", root->config->linkFdrmute},
        {"Hard Mutes", root->prefs->hardmute},
        {"DCA Groups", root->prefs->dcamute},
        {"Channel ON buttons", root->localprefs->invertmutes},
        {"44.1 kHz", root->prefs->clockrate},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int was = c.param->getInt();
        c.param->setInt(1);
        deliverPage();
        EXPECT_TRUE(button(*page, c.name).getToggleState());
        c.param->setInt(was);
        deliverPage();
        EXPECT_FALSE(button(*page, c.name).getToggleState());
    }
    // A click writes the parameter itself.
    click(button(*page, "Hard Mutes"));
    EXPECT_EQ(root->prefs->hardmute->getInt(), 1);
    root->prefs->hardmute->setInt(0);
}

TEST_F(MixerSetupTest, Screenshot)
{
    ScopedModel model(1);
    root->prefs->midiconfig->setInt(0b0010011);
    root->config->linkEq->setInt(1);
    deliverPage();
    page->resized();
    const juce::Image image = paintComponent(*page);
    ASSERT_TRUE(saveArtefactPng(image, "setup_mixer.png"));
    EXPECT_EQ(argb(image, 10, 10), 0xff111111u);
    EXPECT_TRUE(midiBox(4).getToggleState());
    EXPECT_EQ(midiBox(0).getBounds(), juce::Rectangle<int>(150, 200, 80, 26));
    EXPECT_EQ(button(*page, "USB-DIN Pass Thru").getBounds(), juce::Rectangle<int>(400, 230, 160, 26));
    root->config->linkEq->setInt(0);
}
} // namespace corvel::test
