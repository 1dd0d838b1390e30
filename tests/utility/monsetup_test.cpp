// The monitor setup page with the real trees: the source combo's items and writes, the refresh of exactly the widget
// of a changed /config/solo parameter, the red Mute, the dim-gain fader with its colours swapped, and a screenshot.
#include "utility/monsetup.h"

#include "utility/setup_pages_fixture.h"

namespace corvel::test
{
namespace
{
class MonitorSetupTest : public SetupPagesTest
{
protected:
    void SetUp() override
    {
        SetupPagesTest::SetUp();
        Csolo* solo = root->config->solo;
        for (Cparam* p : {solo->source, solo->chmode, solo->busmode, solo->dim, solo->mono, solo->mute, solo->dimpfl})
            p->setInt(0);
        solo->dimatt->setInt(20);
        page = std::make_unique<MonitorSetup>();
        page->setSize(596, 380);
        deliver(*page);
    }
    void TearDown() override
    {
        page.reset();
        SetupPagesTest::TearDown();
    }

    std::vector<xFader*> faders() const
    {
        std::vector<xFader*> out;
        for (juce::Component* c : page->getChildren())
            if (auto* f = dynamic_cast<xFader*>(c))
                out.push_back(f);
        return out;
    }

    std::unique_ptr<MonitorSetup> page;
};
} // namespace

TEST_F(MonitorSetupTest, TheSourceComboWritesTheItemIndexAndShowsTheMixersChoice)
{
    auto* source = part<xCombobox>(*page, "xCombobox");
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->getNumItems(), MonitorSetup::numSources);
    EXPECT_EQ(source->getItemText(5), "USB 17/18");
    EXPECT_EQ(source->getItemText(13), "BUS 3/4");
    source->setSelectedItemIndex(13, juce::sendNotificationSync);
    EXPECT_EQ(root->config->solo->source->getInt(), 13);

    root->config->solo->source->setInt(4);
    deliver(*page);
    EXPECT_EQ(source->getText(), "AUX");
}

TEST_F(MonitorSetupTest, EachRecordRefreshesItsOwnWidget)
{
    Csolo* solo = root->config->solo;
    solo->mute->setInt(1);
    solo->chmode->setInt(1);
    solo->dimpfl->setInt(1);
    solo->sourcetrim->setInt(10);
    deliver(*page);
    EXPECT_TRUE(button(*page, "Mute").getToggleState());
    EXPECT_TRUE(button(*page, "AFL").getToggleState()) << "the first of the two PFL/AFL groups";
    EXPECT_TRUE(button(*page, "PFL-Dim").getToggleState());
    const std::vector<xFader*> f = faders();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(static_cast<int>(f[1]->getValue()), 10);

    // A record of another node, or of another kind, changes nothing shown.
    solo->dim->setInt(1);
    std::vector<sMSG> records = sink->take();
    ASSERT_EQ(records.size(), 1u);
    records[0].op = ntPrefs;
    page->processMessage(&records[0]);
    EXPECT_FALSE(button(*page, "Dim").getToggleState());
    records[0].op = ntSolo;
    page->processMessage(&records[0]);
    EXPECT_TRUE(button(*page, "Dim").getToggleState());

    // The buttons write their parameters themselves.
    click(button(*page, "Mono"));
    EXPECT_EQ(solo->mono->getInt(), 1);
}

TEST_F(MonitorSetupTest, ScreenshotWithTheRedMuteAndTheSwappedDimGain)
{
    Csolo* solo = root->config->solo;
    solo->mute->setInt(1);
    solo->source->setInt(13);
    deliver(*page);
    const std::vector<xFader*> f = faders();
    ASSERT_EQ(f.size(), 3u);
    f[2]->setValue(0, true); // the dim gain at its lowest position
    EXPECT_EQ(solo->dimatt->getInt(), 0);
    EXPECT_FLOAT_EQ(solo->dimatt->getFloat(), -40.0f);
    f[0]->setValue(static_cast<int>(f[0]->getMaximum()), true);
    deliver(*page);

    const juce::Image image = paintComponent(*page);
    ASSERT_TRUE(saveArtefactPng(image, "setup_monitor.png"));
    EXPECT_EQ(argb(image, 10, 10), 0xff111111u);
    const juce::Button& mute = button(*page, "Mute");
    EXPECT_EQ(argb(image, mute.getX() + 1, mute.getY() + mute.getHeight() / 2), 0xffff4242u) << "red when on";
    // The level fader at the top is lit over its whole bar; the dim gain at its lowest shows its swapped track.
    const juce::Point<int> middle(150 + 16, 200 + 57), dimMiddle(350 + 16, 200 + 57);
    EXPECT_EQ(argb(image, middle.x, middle.y), 0xff63a9ffu);
    EXPECT_EQ(argb(image, dimMiddle.x, dimMiddle.y), 0xff63a9ffu);
    EXPECT_EQ(f[2]->findColour(juce::Slider::rotarySliderFillColourId).getARGB(), 0xff212121u);
    EXPECT_EQ(f[0]->findColour(juce::Slider::trackColourId).getARGB(), 0xff212121u);
    EXPECT_EQ(part<xCombobox>(*page, "xCombobox")->getText(), "BUS 3/4");
}
} // namespace corvel::test
