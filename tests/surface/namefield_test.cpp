// The name field: its colours for all 16 colour ids by pixel probe, the default names, the press that selects (or
// makes a DCA active), the 750 ms long press on the field's timer, and Ctrl, the right button and the open-at-once
// field opening the editor at once.
#include "surface/channelstrip.h"

#include "controls/colours.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_strip.h"
#include "surface/surface_fixture.h"

#include <gtest/gtest.h>

namespace
{
using corvel::test::argb;
using corvel::test::eventAt;
using corvel::test::paintComponent;
using corvel::test::shownNameEditor;

// Drives a bare NameField with hand-made mouse events and paints it into an image, then checks the
// mixer tree, the pending flag and the editor on the desktop. The strip number decides which
// config a field works on: the tests use root->ch below 32 and root->dca from 32 to 35. A press
// writes the selection or the active DCA at once, while the editor follows from the timer, whose
// callback the tests call themselves. Names and colours are written to the tree before the field
// that shows them is made.
class NameFieldTest : public corvel::test::SurfaceTest
{
protected:
    // The pixel probes and centre() rely on the 45 x 30 size. The strip goes in twice because the
    // constructor alone leaves the text empty; setParams fills it.
    static std::unique_ptr<NameField> makeField(int strip, bool openAtOnce = false)
    {
        auto field = std::make_unique<NameField>(strip, false, openAtOnce);
        field->setBounds(0, 0, 45, 30);
        field->setParams(strip);
        return field;
    }
    static juce::Point<float> centre() { return {22.0f, 15.0f}; }
};

// True when some pixel of the text area has exactly `colour`.
bool textAreaHas(const juce::Image& image, juce::uint32 colour)
{
    // Leaves out a 4 pixel border. For ids above 8 the frame has the same colour as the text, so a
    // scan from the edge would find the frame and pass without any text drawn.
    for (int y = 4; y < 26; ++y)
        for (int x = 4; x < 41; ++x)
            if (argb(image, x, y) == colour)
                return true;
    return false;
}
} // namespace

TEST_F(NameFieldTest, ColoursOfEveryColourId)
{
    auto field = makeField(2);
    field->setName("MMMM");
    for (int id = 0; id < 16; ++id)
    {
        SCOPED_TRACE(id);
        field->setColourId(id);
        // Ids 0-7 fill with the palette colour, 8 with grey and 9-15 with black. Id 3 gives black
        // text on namecolours[3], id 12 gives namecolours[4] (12 & 7) on black.
        const juce::uint32 fill = id < 8 ? namecolours[id] : id == 8 ? 0xff808080 : 0xff000000;
        const juce::uint32 text = id == 0 ? 0xff808080 : id <= 8 ? 0xff000000 : namecolours[id & 7];
        EXPECT_EQ(field->getColour().getARGB(), fill);
        // The backdrop is a colour of its own, so a corner that still shows it proves that the
        // field drew no frame there.
        const juce::Image image = paintComponent(*field, juce::Colour(0xff123456));
        EXPECT_EQ(argb(image, 2, 2), fill);
        EXPECT_EQ(argb(image, 0, 0), id > 7 ? namecolours[id & 7] : 0xff123456u) << "the inverted forms are framed";
        EXPECT_EQ(argb(image, 44, 29), id > 7 ? namecolours[id & 7] : 0xff123456u);
        EXPECT_TRUE(textAreaHas(image, text));
    }
}

TEST_F(NameFieldTest, NamesAndTheDefaults)
{
    EXPECT_EQ(NameField(3, false, false).getText(), "") << "an empty field until it is filled";
    EXPECT_EQ(NameField(3, false, false).getName(), "NameField");
    struct Case
    {
        int strip;
        const char* shown;
    };
    // The cases sit at the edges of the strip ranges. FX names occur in two of them: strip 20 is
    // the last of one, strip 27 the first of the other.
    for (const Case& c : {Case{0, "01"}, Case{16, "Aux"}, Case{20, "FX 4"}, Case{21, "Bus 1"}, Case{27, "FX 1"},
                          Case{31, "LR"}, Case{32, "DCA 1"}, Case{35, "DCA 4"}})
        EXPECT_EQ(makeField(c.strip)->getText(), c.shown) << c.strip;

    root->ch[21]->config->name->setString("Wedges");
    root->ch[21]->config->color->setInt(12);
    root->dca[3]->config->name->setString("Band");
    auto bus = makeField(21);
    EXPECT_EQ(bus->getText(), "Wedges");
    EXPECT_EQ(bus->getColourId(), 12);
    EXPECT_EQ(makeField(35)->getText(), "Band");
    bus->setParams(36);
    EXPECT_EQ(bus->getStrip(), 21) << "strips above 35 are ignored";
    EXPECT_EQ(bus->getText(), "Wedges");
}

TEST_F(NameFieldTest, PressSelectsAndALongPressOpensTheEditor)
{
    auto field = makeField(7);

    // Released early: only selected.
    field->mouseDown(eventAt(*field, centre()));
    EXPECT_EQ(local->chan->selidx->getInt(), 7);
    EXPECT_TRUE(field->isLongPressPending());
    field->mouseUp(eventAt(*field, centre()));
    EXPECT_FALSE(field->isLongPressPending());
    EXPECT_EQ(shownNameEditor(), nullptr);

    // Dragged more than 5 pixels: the press no longer opens anything; 5 pixels still do.
    field->mouseDown(eventAt(*field, centre()));
    // The offset (3, 4) is exactly 5 pixels from the press. The press point must be passed, as
    // eventAt defaults it to (0, 0), which is about 31 pixels away.
    field->mouseDrag(eventAt(*field, centre() + juce::Point<float>(3.0f, 4.0f), corvel::test::leftButton, centre()));
    EXPECT_TRUE(field->isLongPressPending()) << "5 pixels";
    field->mouseDrag(eventAt(*field, centre() + juce::Point<float>(6.0f, 0.0f), corvel::test::leftButton, centre()));
    EXPECT_FALSE(field->isLongPressPending());

    // Held: the timer opens the editor for the strip's config.
    field->mouseDown(eventAt(*field, centre()));
    field->timerCallback();
    EXPECT_FALSE(field->isLongPressPending());
    ASSERT_NE(shownNameEditor(), nullptr);
    EXPECT_EQ(shownNameEditor()->getConfig(), root->ch[7]->config);
    // shownNameEditor returns the first editor it finds, so this one must go before the DCA's
    // editor is looked for.
    corvel::test::closeCallOuts();

    // A DCA field makes its DCA active and selects no strip.
    local->chan->selidx->setInt(2);
    auto dca = makeField(34);
    dca->mouseDown(eventAt(*dca, centre()));
    // The active DCA counts from 0: strip 34 is 34 - 32 = 2.
    EXPECT_EQ(root->localprefs->activedca->getInt(), 2);
    EXPECT_EQ(local->chan->selidx->getInt(), 2);
    dca->timerCallback();
    ASSERT_NE(shownNameEditor(), nullptr);
    EXPECT_EQ(shownNameEditor()->getConfig(), root->dca[2]->config);
}

TEST_F(NameFieldTest, CtrlRightButtonAndOpenAtOnceOpenAtOnceWithoutSelecting)
{
    struct Case
    {
        const char* what;
        juce::ModifierKeys mods;
        bool openAtOnce;
    };
    const Case cases[] = {{"Ctrl", corvel::test::ctrlLeft, false},
                          {"right button", corvel::test::rightButton, false},
                          {"open at once", corvel::test::leftButton, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Set again for each case, so that a press that selected strip 9 would show.
        local->chan->selidx->setInt(1);
        auto field = makeField(9, c.openAtOnce);
        field->mouseDown(eventAt(*field, centre(), c.mods));
        EXPECT_FALSE(field->isLongPressPending());
        EXPECT_EQ(local->chan->selidx->getInt(), 1);
        // No timer callback has run here: the press alone must have opened the editor.
        ASSERT_NE(shownNameEditor(), nullptr);
        EXPECT_EQ(shownNameEditor()->getConfig(), root->ch[9]->config);
        corvel::test::closeCallOuts();
    }
}
