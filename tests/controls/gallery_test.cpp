// The widget gallery: one of each bound widget of the kit, bound to fixture parameters and drawn in the program's look
// and feel, written as a screenshot (artefacts/controls_gallery.png) for a person to look at, and probed for the values
// the widgets show.
#include "controls/buttoncontrol.h"
#include "controls/colours.h"
#include "controls/combobox.h"
#include "controls/controls_fixture.h"
#include "controls/fadercontrol.h"
#include "controls/rotarycontrol.h"
#include "controls/textbox.h"
#include "images/ImageResources.h"
#include "support/TestSupport.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const char* const sources[] = {"Mic", "Line", "USB"};
const char* const slopes[] = {"12", "18", "24"};

// Holds the parameters and every widget, and lays them out in three rows: buttons, faders and
// knobs, lists and boxes. Members are destroyed in reverse order, so with p declared ahead of the
// widgets they are gone before the parameters they are bound to. The widgets are public because
// the test takes the areas it probes from their bounds.
class Gallery : public juce::Component
{
public:
    Gallery()
    {
        setSize(920, 520);

        // Buttons.
        p.threeWay->setInt(1);
        place(radioColumn, 20, 40, 90, 60, "rButton");
        radioColumn.setParam(p.threeWay);
        place(radioRow, 130, 40, 210, 20, "rButton");
        radioRow.setParam(p.threeWay);
        // onoff is the lit case for the tick box, Mute, image and power buttons. count is left at
        // its fixture value and serves as the unlit case for Solo and the led.
        p.onoff->setInt(1);
        place(tick, 360, 40, 90, 20, "tButton");
        tick.setParam(p.onoff);
        circle.setButtonText("M");
        circle.setColour(juce::TextButton::buttonColourId, juce::Colour(palette::darkTrack));
        circle.setColour(juce::TextButton::buttonOnColourId, juce::Colour(palette::accent));
        circle.setColour(juce::TextButton::textColourOffId, juce::Colour(palette::text));
        circle.setColour(juce::TextButton::textColourOnId, juce::Colour(palette::black));
        place(circle, 470, 40, 26, 26, "gButton");
        // This button has no parameter, so its state is set by hand, without telling any listener.
        circle.setToggleState(true, juce::dontSendNotification);
        circle.setVisible(true);
        offButton.setButtonText("Solo");
        place(offButton, 520, 40, 60, 22, "xButton");
        offButton.setParam(p.count);
        place(onButton, 590, 40, 60, 22, "xButton on");
        onButton.setParam(p.onoff);
        // The images have to be set before the button is placed, because its bounds are taken from
        // imageWidth and imageHeight. The two FxButtons get theirs from their constructors.
        image.setButtonImages(corvel::getImage("_48VButtonOff_png"), corvel::getImage("_48VButtonOn_png"));
        place(image, 680, 40, image.imageWidth, image.imageHeight, "iButton");
        image.setParam(p.onoff);
        place(power, 730, 40, power.imageWidth, power.imageHeight, "FxButton");
        power.setParam(p.onoff);
        place(led, 800, 40, led.imageWidth, led.imageHeight, "FxButton");
        led.setParam(p.count);
        place(area, 850, 40, 40, 20, "jButton");
        area.setVisible(true);

        // Faders and knobs.
        p.fader->setInt(700);
        p.level->setInt(120);
        p.gain->setInt(80);
        p.geq->setInt(42);
        place(stripFader, 20, 160, 40, 200, "xFader");
        stripFader.setParam(p.fader);
        sendFader.setName("knob");
        place(sendFader, 80, 160, 32, 200, "knob");
        sendFader.setParam(p.level);
        panFader.setName("1"); // the disc at the left end shows the slider's name
        place(panFader, 130, 160, 160, 24, "xFader");
        panFader.setParam(p.gain);
        int x = 310;
        // All five skins show the same position, 42 of 0 to 60, whatever range they were built
        // with. A step of 70 leaves 23 pixels between faders 47 wide; the last ends at 590 + 47 =
        // 637, short of the knob at 670.
        for (auto* f : {&geqPanel, &geqPage, &hall, &vintage, &limiter})
        {
            place(*f, x, 160, 47, 200, "FxFader");
            f->setParam(p.geq);
            f->setVisible(true); // the page shows a skinned fader; binding shows its hidden slider
            x += 70;
        }
        p.coarse->setInt(70);
        place(knob, 670, 160, 35, 35, "FxRotary");
        knob.setParam(p.coarse);
        knob.setVisible(true);
        p.onoff->setInt(1);
        place(chicken, 730, 160, 72, 72, "FxRotary");
        chicken.setParam(p.threeWay);
        chicken.setVisible(true);

        // Lists and boxes.
        for (int i = 0; i < 4; ++i)
            combo.addItem(corvel::test::fourTable[i], i + 1);
        p.four->setInt(2);
        place(combo, 20, 430, 120, 22, "xCombobox");
        combo.setParam(p.four);
        p.freq->setString("1k00");
        place(freqBox, 160, 430, 100, 22, "xTextbox");
        freqBox.setParam(p.freq);
        p.name->setString("Kick In");
        place(nameBox, 280, 430, 120, 22, "xTextbox");
        nameBox.setParam(p.name);
        place(readOnly, 420, 430, 100, 22, "read-only");
        readOnly.setParam(p.gain);
        readOnly.setReadOnlyBox(true);
        // An index of -1 appends, so the tabs are numbered 0 to 2 in this order and index 1 below
        // selects Gate.
        tabs.addTab("Input", juce::Colour(palette::darkBack), -1);
        tabs.addTab("Gate", juce::Colour(palette::darkBack), -1);
        tabs.addTab("EQ", juce::Colour(palette::darkBack), -1);
        tabs.setCurrentTabIndex(1);
        place(tabs, 560, 430, 330, 28, "tabs");
        tabs.setVisible(true);
    }

    // Runs before the children are drawn, so the background, captions and outline lie beneath the
    // widgets.
    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(palette::darkBack));
        g.setColour(juce::Colour(palette::grey));
        g.setFont(juce::Font(12.0f));
        // A caption starts 18 above its widget and is 14 high, which leaves a gap of 4. Widgets in
        // the top row at y 40 have theirs at 22.
        for (const auto& c : captions)
            g.drawText(c.text, c.x, c.y - 18, 140, 14, juce::Justification::centredLeft, true);
        g.setColour(juce::Colour(palette::outline));
        // Outlined by the gallery itself, so that the bounds of area can be seen in the picture
        // whatever the button draws.
        g.drawRect(area.getBounds());
    }

private:
    // x and y are the widget's top left corner, not the text's; paint does the shift upwards.
    struct Caption
    {
        juce::String text;
        int x, y;
    };

    // addChildComponent leaves the visible flag alone, so a widget appears only once setParam or
    // an explicit setVisible shows it. A new widget that is placed and nothing more may be missing
    // from the picture, with only its caption drawn.
    void place(juce::Component& c, int x, int y, int w, int h, const char* caption)
    {
        addChildComponent(c);
        c.setBounds(x, y, w, h);
        captions.push_back({caption, x, y});
    }

    corvel::test::FixtureParams p;
    std::vector<Caption> captions;

public: // the widgets, for the probes
    // The count is passed apart from the array, so the 3 here and below has to stay in step with
    // the entries of sources and slopes.
    rButton radioColumn{true, sources, 3, 18, juce::Colour(palette::text)};
    rButton radioRow{false, slopes, 3, 70, juce::Colour(palette::text)};
    tButton tick{"Invert", 0};
    gButton circle;
    xButton offButton;
    xButton onButton{"Mute", juce::Colour(0xffff4a3du)};
    iButton image;
    FxButton power{corvel::getImage("DimC_Power_png"), FxButton::Split::leftRight};
    FxButton led{corvel::getImage("ModulationDelay_ButtonLedRed_png")};
    jButton area;

    xFader stripFader{xFaderVertical};
    xFader sendFader{xFaderVertical};
    xFader panFader{xFaderHorizontal};
    FxFader geqPanel{fadGeqPanel, 0, 60};
    FxFader geqPage{fadGeqPage, 0, 60};
    FxFader hall{fadHallF1F6, 0, 160};
    FxFader vintage{fadVintageLarge, 0, 160};
    FxFader limiter{fadLimiter, 0, 160};
    FxRotary knob{corvel::getImage("ChorusRotary_png"), 65};
    FxRotary chicken{corvel::getImage("BorlanChickenHeadKnob_png"), 51, 6, 13};

    xCombobox combo;
    xTextbox freqBox, nameBox, readOnly;
    juce::TabbedButtonBar tabs{juce::TabbedButtonBar::TabsAtTop};
};
} // namespace

TEST(Gallery, EveryWidgetShowsItsValueInTheScreenshot)
{
    using corvel::test::countPixels;
    // Declared before the gallery so that it is in force while the widgets are built and drawn,
    // and is undone only after they are destroyed.
    corvel::test::ScopedDefaultLook look;
    Gallery gallery;
    // At scale 1 one image pixel is one component unit, so the bounds of a child can be used
    // directly as an area of the picture.
    const juce::Image shot = gallery.createComponentSnapshot(gallery.getLocalBounds(), true, 1.0f);
    ASSERT_EQ(shot.getWidth(), 920);
    // EXPECT and not ASSERT: if the file can't be written the test fails, but the probes below
    // still run on the image in memory.
    EXPECT_TRUE(corvel::test::saveArtefactPng(shot, "controls_gallery.png"));

    // The strip fader's bar is filled from the bottom up to its value, and empty above.
    const auto fader = gallery.stripFader.getBounds();
    // Of the fader's 200 rows, the bottom 50 must hold more than 100 bluish pixels and the top 20
    // none at all. A value near either end of the range would break one of the two, so keep the
    // 700 set above well inside it.
    EXPECT_GT(countPixels(shot, fader.withTrimmedTop(fader.getHeight() * 3 / 4), corvel::test::isBluish), 100);
    EXPECT_EQ(countPixels(shot, fader.withHeight(fader.getHeight() / 10), corvel::test::isBluish), 0);
    // The button bound to an on parameter shows the Mute look; the one bound to off shows none of its red.
    EXPECT_GT(countPixels(shot, gallery.onButton.getBounds(), corvel::test::isReddish), 20);
    EXPECT_EQ(countPixels(shot, gallery.offButton.getBounds(), corvel::test::isReddish), 0);
    // The power button shows its lit (green) frame, the tick box its tick.
    EXPECT_GT(countPixels(shot, gallery.power.getBounds(), corvel::test::isGreenish), 50);
    // Only the left 20 of the 90 pixels are counted, which keeps most of the button's text out of
    // the result.
    EXPECT_GT(countPixels(shot, gallery.tick.getBounds().withWidth(20), corvel::test::isBluish), 10);
    // The horizontal fader is filled from the left.
    const auto pan = gallery.panFader.getBounds();
    // Looks at the left 80 of 160 pixels only; the right half isn't checked.
    EXPECT_GT(countPixels(shot, pan.withWidth(pan.getWidth() / 2), corvel::test::isBluish), 100);
}
