// The channel strip on a fresh mixer tree: the widgets and labels of every strip kind, sends on fader, the hard-mute
// test with both Mute looks, the DCA button's colours, the click rules of Solo, DCA, automix and mute groups, and how
// the strip follows the records of its name, colour, selection and automix.
#include "surface/channelstrip.h"

#include "controls/colours.h"
#include "model/pfactory_console.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_status.h"
#include "model/pfactory_strip.h"
#include "controls/lookandfeel.h"
#include "support/GuiTestSupport.h"
#include "surface/surface_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using corvel::test::argb;
using corvel::test::click;
using corvel::test::paintComponent;
using corvel::test::samePixels;

class ChannelStripTest : public corvel::test::SurfaceTest
{
protected:
    // A strip for `s` as its owner builds it: constructed, re-targeted for strips above 20, laid out.
    std::unique_ptr<ChannelStrip> makeStrip(int s)
    {
        auto strip = std::make_unique<ChannelStrip>(nullptr, s);
        if (s > 20)
            strip->setParams(s);
        strip->setBounds(0, 0, ChannelStrip::stripWidth, ChannelStrip::stripHeight);
        deliver(*strip);
        return strip;
    }
    // Every record posted so far reaches `strip`.
    void deliver(ChannelStrip& strip)
    {
        pump([&](sMSG& r) { strip.processMessage(&r); });
    }
    static juce::uint32 colourOf(juce::Component& c, int id) { return c.findColour(id).getARGB(); }
};

// The font mapping the look and feel had before the fallback face: "Arial" and the default sans serif are the
// Liberation Sans faces alone.
class LiberationOnlyLook : public juce::LookAndFeel_V3
{
public:
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override
    {
        const juce::String name = font.getTypefaceName();
        if (name == "Arial" || name == juce::Font::getDefaultSansSerifFontName())
            return font.isBold() ? bold : regular;
        return juce::LookAndFeel_V3::getTypefaceForFont(font);
    }

private:
    static juce::Typeface::Ptr load(const char* path)
    {
        juce::MemoryBlock data;
        EXPECT_TRUE(juce::File(path).loadFileAsData(data)) << path;
        return juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
    }
    juce::Typeface::Ptr regular = load(DefaultLookAndFeel::regularFontFile);
    juce::Typeface::Ptr bold = load(DefaultLookAndFeel::boldFontFile);
};
} // namespace

TEST_F(ChannelStripTest, EveryStripKindShowsItsWidgetsBindingsAndLabels)
{
    struct Case
    {
        int strip;
        bool dca, automix, muteGroups, stereo;
        const char* label;
    };
    const Case cases[] = {
        {0, true, true, true, false, "01"},        {15, true, true, true, false, "16"},
        {16, true, false, true, true, "Aux"},      {20, true, false, true, true, "FX 4"},
        {21, true, false, true, false, "Bus 1"},   {30, true, false, true, false, "FX 4"},
        {31, false, false, false, true, "LR"},     {32, false, false, false, false, "DCA 1"},
        {35, false, false, false, false, "DCA 4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        auto strip = makeStrip(c.strip);
        EXPECT_EQ(strip->getDcaButton().isVisible(), c.dca);
        EXPECT_EQ(strip->getAutomixButton().isVisible(), c.automix);
        EXPECT_EQ(strip->getMuteGroupButton(0).isVisible(), c.muteGroups);
        EXPECT_EQ(strip->getFader().getBar(1).isVisible(), c.stereo);
        EXPECT_EQ(strip->getNameField().getText(), c.label) << "an empty name shows the default name";
        EXPECT_EQ(strip->getSolo().param, root->stat->soloSwitchOf(c.strip));
        Cparam* fader = c.strip >= 32 ? root->dca[c.strip - 32]->fader : root->ch[c.strip]->mix->fader;
        Cparam* on = c.strip >= 32 ? root->dca[c.strip - 32]->on : root->ch[c.strip]->mix->on;
        EXPECT_EQ(strip->getFader().param, fader);
        EXPECT_EQ(strip->getValueBox().param, fader);
        EXPECT_EQ(strip->getMute().param, on);
        EXPECT_EQ(strip->getNameField().getBounds(), juce::Rectangle<int>(1, 4, 45, 30));
        EXPECT_EQ(strip->getMute().getBounds(), juce::Rectangle<int>(3, 326, 42, 24));

        // The default name at the foot, in the label colour (DCA strips light, others by selection).
        const juce::Image image = paintComponent(*strip);
        bool labelDrawn = false;
        const juce::uint32 labelColour = c.strip >= 32 ? 0xfffffaf8 : c.strip == 0 ? 0xff63a9ff : 0xffededed;
        for (int y = 350; y < 368 && !labelDrawn; ++y)
            for (int x = 0; x < ChannelStrip::stripWidth && !labelDrawn; ++x)
                labelDrawn = argb(image, x, y) == labelColour;
        EXPECT_TRUE(labelDrawn);
    }
}

TEST_F(ChannelStripTest, SendsOnFaderFollowTheBankAndFrameInTheBusColour)
{
    auto strip = makeStrip(5);
    root->ch[23]->config->color->setInt(11); // bus 3 in inverted yellow: the frame takes yellow
    struct Case
    {
        int bank;
        Cparam* shown;
        bool framed;
    };
    const Case cases[] = {
        {2, root->ch[5]->mix->send[2]->level, true}, {9, root->ch[5]->mix->send[9]->level, true},
        {10, root->ch[5]->mix->fader, false},        {11, root->ch[5]->mix->fader, false},
        {14, root->ch[5]->mix->fader, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bank);
        local->busmaster->setInt(c.bank);
        strip->setSendsOnFdr();
        EXPECT_EQ(strip->getSendOnFader(), c.bank);
        EXPECT_EQ(strip->getFader().param, c.shown);
        EXPECT_EQ(strip->getValueBox().param, c.shown);
        const juce::uint32 frame =
            c.bank == 9 ? namecolours[root->ch[30]->config->color->getInt() & 7] : namecolours[11 & 7];
        const juce::Image image = paintComponent(*strip, juce::Colours::white);
        if (c.framed)
        {
            EXPECT_EQ(argb(image, 1, 200), frame);
            EXPECT_EQ(argb(image, 45, 200), frame);
        }
        else
            EXPECT_EQ(argb(image, 1, 200), 0xff212121u);
    }

    // The send shown moves the fader and the value box when its record arrives.
    local->busmaster->setInt(2);
    strip->setSendsOnFdr();
    Cparam* level = root->ch[5]->mix->send[2]->level;
    level->setInt(100);
    deliver(*strip);
    EXPECT_EQ(static_cast<int>(strip->getFader().getValueSlider().getValue()), 100);
    char text[64] = {};
    level->getString(text);
    EXPECT_EQ(strip->getValueBox().getText(), juce::String(text));

    // Strips above 20 never show a send.
    auto bus = makeStrip(22);
    bus->setSendsOnFdr();
    EXPECT_EQ(bus->getSendOnFader(), ChannelStrip::ownFader);
    EXPECT_EQ(bus->getFader().param, root->ch[22]->mix->fader);
}

TEST_F(ChannelStripTest, HardMuteAndBothMuteLooks)
{
    struct Case
    {
        const char* what;
        bool hardmutePref, dcamutePref, invert;
        int groupOn;   // active mute group 1-4, 0 none
        int groupMask; // the strip's mute groups
        int dcaMask;
        bool dcaOn; // of every DCA
        bool hard;
    };
    const Case cases[] = {
        {"nothing", true, true, false, 0, 0, 0, true, false},
        {"its active group mutes it", true, false, false, 2, 0b0010, 0, true, true},
        {"hard mute off", false, false, false, 2, 0b0010, 0, true, false},
        {"another group is active", true, false, false, 1, 0b0010, 0, true, false},
        {"its DCA is off", false, true, false, 0, 0, 0b0100, false, true},
        {"DCA mute off", false, false, false, 0, 0, 0b0100, false, false},
        {"its DCA is on", false, true, false, 0, 0, 0b0100, true, false},
        {"inverted, hard muted", true, false, true, 3, 0b0100, 0, true, true},
        {"inverted, not hard muted", true, false, true, 0, 0b0100, 0, true, false},
    };
    root->ch[6]->mix->on->setInt(1);
    auto strip = makeStrip(6);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        root->prefs->hardmute->setInt(c.hardmutePref ? 1 : 0);
        root->prefs->dcamute->setInt(c.dcamutePref ? 1 : 0);
        root->localprefs->invertmutes->setInt(c.invert ? 1 : 0);
        for (int k = 0; k < 4; ++k)
            root->config->mute[k]->setInt(c.groupOn == k + 1 ? 1 : 0);
        root->ch[6]->grp->mute->setInt(c.groupMask);
        root->ch[6]->grp->dca->setInt(c.dcaMask);
        for (Cdca* d : root->dca)
            d->on->setInt(c.dcaOn ? 1 : 0);
        deliver(*strip);

        EXPECT_EQ(strip->isHardMuted(), c.hard);
        EXPECT_EQ(isHardMuted(6, c.groupMask), c.hard);
        xButton& mute = strip->getMute();
        EXPECT_TRUE(mute.getToggleState()) << "the channel itself stays on";
        EXPECT_EQ(root->ch[6]->mix->on->getInt(), 1);
        const sMuteLook look = muteLook(c.invert, c.hard);
        EXPECT_EQ(mute.getButtonText(), c.invert ? "On" : "Mute");
        EXPECT_EQ(colourOf(mute, juce::TextButton::buttonColourId), look.button);
        EXPECT_EQ(colourOf(mute, juce::TextButton::buttonOnColourId), look.on);
        EXPECT_EQ(colourOf(mute, juce::TextButton::textColourOnId), look.onText);
        EXPECT_EQ(colourOf(mute, juce::TextButton::textColourOffId), look.offText);
    }
    EXPECT_EQ(muteLook(false, true).onText, 0xffff4242u) << "red text while a group mutes the channel";
    EXPECT_EQ(muteLook(false, false).onText, 0xffbdbbbau);
    EXPECT_EQ(muteLook(true, false).on, 0xff22ff22u);
    EXPECT_EQ(muteLook(true, true).on, 0xff515050u);

    // A DCA strip follows no DCA mute, and its Mute is the DCA's switch.
    root->prefs->dcamute->setInt(1);
    root->dca[1]->on->setInt(0);
    auto dca = makeStrip(33);
    EXPECT_FALSE(dca->isHardMuted());
    EXPECT_FALSE(dca->getMute().getToggleState());
}

TEST_F(ChannelStripTest, DcaButtonShowsTheLowestDcaInItsColour)
{
    struct Case
    {
        int mask;
        std::array<int, 4> colours;
        bool on;
        const char* text;
        juce::uint32 onColour, onText;
    };
    const Case cases[] = {
        {0b0110, {1, 3, 5, 0}, true, "2", namecolours[3], 0xff000000},
        {0b0001, {0, 3, 5, 0}, true, "1", namecolours[0], 0xff808080},
        {0b1000, {0, 0, 0, 7}, true, "4", namecolours[7], 0xff000000},
        {0b0100, {0, 0, 8, 0}, true, "3", 0xff808080, namecolours[0]},
        {0b0100, {0, 0, 12, 0}, true, "3", 0xff000000, namecolours[4]},
        {0b0100, {0, 0, 15, 0}, true, "3", 0xff000000, namecolours[7]},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mask);
        const sDcaLook look = dcaButtonLook(c.mask, c.colours);
        EXPECT_EQ(look.on, c.on);
        EXPECT_STREQ(look.text, c.text);
        EXPECT_TRUE(look.hasColours);
        EXPECT_EQ(look.onColour, c.onColour);
        EXPECT_EQ(look.onText, c.onText);
    }
    const sDcaLook none = dcaButtonLook(0, {1, 2, 3, 4});
    EXPECT_FALSE(none.on);
    EXPECT_STREQ(none.text, " ");
    EXPECT_FALSE(none.hasColours);

    // On the strip: channel 4 in DCAs 2 and 3 shows "2" in DCA 2's colour, and recolours on the colour signal.
    auto strip = makeStrip(3);
    EXPECT_FALSE(strip->getDcaButton().getToggleState()) << "a fresh strip starts outside every DCA";
    EXPECT_EQ(strip->getDcaButton().getButtonText(), " ");
    root->dca[1]->config->color->setInt(2);
    root->ch[3]->grp->dca->setInt(0b0110);
    deliver(*strip);
    gButton& button = strip->getDcaButton();
    EXPECT_TRUE(button.getToggleState());
    EXPECT_EQ(button.getButtonText(), "2");
    EXPECT_EQ(colourOf(button, juce::TextButton::buttonOnColourId), namecolours[2]);
    root->dca[1]->config->color->setInt(13);
    root->localprefs->newdcacolor->notify();
    deliver(*strip);
    EXPECT_EQ(colourOf(button, juce::TextButton::buttonOnColourId), 0xff000000u);
    EXPECT_EQ(colourOf(button, juce::TextButton::textColourOnId), namecolours[5]);
}

TEST_F(ChannelStripTest, ClickRules)
{
    auto ch1 = makeStrip(0);
    auto ch4 = makeStrip(3);
    auto ch8 = makeStrip(7);
    Cparam* const* solo = root->stat->solosw;

    // Exclusive Solo: channel 1 alone; clicking it again clears every solo.
    root->localprefs->autosel[2]->setInt(1);
    solo[1]->setInt(1);
    solo[2]->setInt(1);
    solo[45]->setInt(1);
    click(ch1->getSolo());
    for (int i = 0; i < Cstate::numSoloSwitches; ++i)
        EXPECT_EQ(solo[i]->getInt(), i == 0 ? 1 : 0) << i;
    click(ch1->getSolo());
    for (int i = 0; i < Cstate::numSoloSwitches; ++i)
        EXPECT_EQ(solo[i]->getInt(), 0) << i;

    // Plain solo flips its own switch; Follow last Solo selects the strip.
    root->localprefs->autosel[2]->setInt(0);
    solo[1]->setInt(1);
    click(ch4->getSolo());
    EXPECT_EQ(solo[3]->getInt(), 1);
    EXPECT_EQ(solo[1]->getInt(), 1);
    EXPECT_EQ(local->chan->selidx->getInt(), 0);
    root->localprefs->autosel[0]->setInt(1);
    click(ch4->getSolo());
    EXPECT_EQ(solo[3]->getInt(), 0);
    EXPECT_EQ(local->chan->selidx->getInt(), 3);
    EXPECT_FALSE(ch4->getSolo().getToggleState()) << "the button waits for the record";
    deliver(*ch4);
    EXPECT_FALSE(ch4->getSolo().getToggleState());

    // DCA: a click leaves every DCA; a second joins only the DCA of a DCA bank.
    Cparam* dca = root->ch[3]->grp->dca;
    dca->setInt(0b0110);
    local->busmaster->setInt(2);
    click(ch4->getDcaButton());
    EXPECT_EQ(dca->getInt(), 0);
    click(ch4->getDcaButton());
    EXPECT_EQ(dca->getInt(), 0) << "a bus bank joins nothing";
    local->busmaster->setInt(11);
    click(ch4->getDcaButton());
    EXPECT_EQ(dca->getInt(), 0b0001);
    local->busmaster->setInt(14);
    click(ch4->getDcaButton());
    click(ch4->getDcaButton());
    EXPECT_EQ(dca->getInt(), 0b1000);

    // Automix: X first, then Y, else off.
    struct AmixCase
    {
        bool x, y;
        int from, to;
    };
    const AmixCase amix[] = {{false, true, 0, 2}, {false, true, 2, 0}, {false, true, 1, 0},  {true, false, 0, 1},
                             {true, true, 1, 0},  {true, true, 2, 0},  {false, false, 2, 0}, {false, false, 0, 0}};
    Cparam* group = root->ch[7]->automix->group;
    for (const AmixCase& c : amix)
    {
        SCOPED_TRACE(testing::Message() << c.x << c.y << " from " << c.from);
        root->config->amixEnableX->setInt(c.x ? 1 : 0);
        root->config->amixEnableY->setInt(c.y ? 1 : 0);
        group->setInt(c.from);
        click(ch8->getAutomixButton());
        EXPECT_EQ(group->getInt(), c.to);
    }

    // Mute groups: each button flips its bit.
    Cparam* mutes = root->ch[7]->grp->mute;
    mutes->setInt(0b0101);
    click(ch8->getMuteGroupButton(1));
    EXPECT_EQ(mutes->getInt(), 0b0111);
    click(ch8->getMuteGroupButton(0));
    EXPECT_EQ(mutes->getInt(), 0b0110);
    deliver(*ch8);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(ch8->getMuteGroupButton(k).getToggleState(), k == 1 || k == 2) << k;
}

TEST_F(ChannelStripTest, FollowsNameColourSelectionAndAutomixRecords)
{
    auto strip = makeStrip(5);
    auto dca = makeStrip(34);
    auto both = [&]
    {
        pump(
            [&](sMSG& r)
            {
                strip->processMessage(&r);
                dca->processMessage(&r);
            });
    };
    Cchconfig* config = root->ch[5]->config;
    config->name->setString("Kick");
    config->color->setInt(9);
    both();
    EXPECT_EQ(strip->getNameField().getText(), "Kick");
    EXPECT_EQ(strip->getNameField().getColourId(), 9);
    EXPECT_EQ(strip->getFader().getValueSlider().findColour(juce::Slider::thumbColourId).getARGB(), namecolours[1]);
    config->name->setString("");
    both();
    EXPECT_EQ(strip->getNameField().getText(), "06");

    // A DCA strip takes a new name and colour, its fader cap included.
    root->dca[2]->config->name->setString("Drums");
    root->dca[2]->config->color->setInt(4);
    both();
    EXPECT_EQ(dca->getNameField().getText(), "Drums");
    EXPECT_EQ(dca->getNameField().getColourId(), 4);
    EXPECT_EQ(dca->getFader().getValueSlider().findColour(juce::Slider::thumbColourId).getARGB(), namecolours[4]);
    EXPECT_EQ(strip->getNameField().getText(), "06") << "a DCA record is not the channel's";

    // Selection: the value box text lights, the fader mark follows.
    local->chan->selidx->setInt(5);
    both();
    EXPECT_TRUE(strip->isSelected());
    EXPECT_TRUE(strip->getFader().selected);
    EXPECT_EQ(strip->getValueBox().findColour(juce::TextEditor::textColourId).getARGB(), 0xff63a9ffu);
    EXPECT_EQ(argb(paintComponent(*strip), 0, 200), 0xff63a9ffu) << "the selection frame";
    local->chan->selidx->setInt(6);
    both();
    EXPECT_FALSE(strip->isSelected());
    EXPECT_EQ(strip->getValueBox().findColour(juce::TextEditor::textColourId).getARGB(), 0xffedededu);

    // Automix: the button shows the group; the fader shows the automix controls while that group is enabled.
    root->ch[5]->automix->group->setInt(2);
    both();
    EXPECT_TRUE(strip->getAutomixButton().getToggleState());
    EXPECT_EQ(strip->getAutomixButton().getButtonText(), "Y");
    EXPECT_FALSE(strip->getFader().showAmix);
    root->config->amixEnableY->setInt(1);
    both();
    EXPECT_TRUE(strip->getFader().showAmix);
    EXPECT_TRUE(strip->getFader().getAmixSlider().isVisible());
    root->config->amixEnableY->setInt(0);
    both();
    EXPECT_FALSE(strip->getFader().showAmix);
}

TEST_F(ChannelStripTest, ARetargetShowsTheAutomixGroupFromTheTreeAndPostsNothing)
{
    auto strip = makeStrip(5);
    root->ch[5]->automix->group->setInt(1);
    root->config->amixEnableX->setInt(1);
    sink.take(); // the strip is not handed these records
    // A bank click re-targets the strip's fader; online, a record posted here would be a write to the mixer.
    for (int bank : {2, 10})
    {
        SCOPED_TRACE(bank);
        local->busmaster->setInt(bank);
        sink.take();
        strip->setSendsOnFdr();
        EXPECT_TRUE(strip->getAutomixButton().getToggleState());
        EXPECT_EQ(strip->getAutomixButton().getButtonText(), "X");
        EXPECT_TRUE(strip->getFader().showAmix);
        const std::vector<sMSG> posted = sink.take();
        EXPECT_TRUE(posted.empty()) << posted.size() << " records, the first of "
                                    << static_cast<const Cparam*>(posted.front().ptr)->getPath();
    }
}

// A name in Kana is drawn with its characters: two names of three characters each differ from each other, from the
// same field empty and from three characters no face has (the boxes). A Latin name, kerned pairs and accents
// included, is drawn pixel for pixel as with Liberation Sans alone.
TEST_F(ChannelStripTest, KanaNamesShowTheirCharactersAndLatinNamesAreDrawnAsBefore)
{
    auto strip = makeStrip(3);
    Cchconfig* config = root->ch[3]->config;
    config->color->setInt(6);
    const auto shown = [&](const char* name, const char* file)
    {
        config->name->setString(name);
        deliver(*strip);
        EXPECT_EQ(strip->getNameField().getText(), juce::String::fromUTF8(name)) << file;
        const juce::Image image = paintComponent(strip->getNameField());
        EXPECT_TRUE(corvel::test::saveArtefactPng(image, file));
        return image;
    };
    const juce::Image drums = shown("\xe3\x83\x89\xe3\x83\xa9\xe3\x83\xa0", "strip_name_drums_ja.png");
    const juce::Image guitar = shown("\xe3\x82\xae\xe3\x82\xbf\xe3\x83\xbc", "strip_name_guitar_ja.png");
    const juce::Image boxes = shown("\xe0\xbd\x80\xe0\xbd\x80\xe0\xbd\x80", "strip_name_boxes.png");
    strip->getNameField().setName("");
    const juce::Image empty = paintComponent(strip->getNameField());
    EXPECT_FALSE(samePixels(drums, guitar));
    EXPECT_FALSE(samePixels(drums, boxes));
    EXPECT_FALSE(samePixels(guitar, boxes));
    EXPECT_FALSE(samePixels(drums, empty));
    EXPECT_FALSE(samePixels(guitar, empty));

    for (const char* latin : {"AVToWa", "G\xc3\xa9sang", "Kick 1"})
    {
        const juce::Image now = shown(latin, "strip_name_latin.png");
        LiberationOnlyLook before;
        juce::LookAndFeel::setDefaultLookAndFeel(&before);
        juce::Typeface::clearTypefaceCache();
        const juce::Image old = paintComponent(strip->getNameField());
        juce::LookAndFeel::setDefaultLookAndFeel(&look.look);
        juce::Typeface::clearTypefaceCache();
        EXPECT_TRUE(samePixels(now, old)) << latin;
        EXPECT_FALSE(samePixels(now, empty)) << latin;
    }
}
