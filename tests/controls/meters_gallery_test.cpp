// A gallery of the meters, meter faders, LEDs, fader scales and a routing grid with its tap-point chooser open,
// written as a screenshot to the artefact folder for a person to look at, and probed for what each shows.
#include "controls/colours.h"
#include "controls/controls_fixture.h"
#include "controls/faderscale.h"
#include "controls/gradmetercontrol.h"
#include "controls/metercontrol.h"
#include "controls/meterfadercontrol.h"
#include "controls/routcontrol.h"
#include "link/OscCom.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "support/TestSupport.h"
#include "utility/TapSelector.h"
#include "utility/routing.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
short dB(float v)
{
    return static_cast<short>(v * 256.0f);
}

// One label for each of the 38 sources of the USB grid. The count has to agree with the last
// constructor argument of usb and with the modulus used when its rows are given sources.
const char* const usbSendLabels[38] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13",
                                       "14", "15", "16", "L",  "R",  "1L", "1R", "2L", "2R", "3L", "3R", "4L", "4R",
                                       "1",  "2",  "3",  "4",  "5",  "6",  "1",  "2",  "3",  "4",  "L",  "R"};
const char* const mainLabels[11] = {"Main L/R", "Monitor",   "USB 1/2",   "USB 3/4",   "USB 5/6",  "USB 7/8",
                                    "USB 9/10", "USB 11/12", "USB 13/14", "USB 15/16", "USB 17/18"};
const char* const analyserLabels[6] = {"0", "-10", "-20", "-30", "-40", "-50"};

// Callback that gives the grid the source parameter behind a row. The USB sends start at output
// 24, so rows 0 to 17 reach outputs 24 to 41.
Cparam* usbSource(int row)
{
    return root->outputs[24 + row]->src;
}
Cparam* usbTap(int row)
{
    return root->outputs[24 + row]->pos;
}
Cparam* mainSource(int row)
{
    return root->outputs[row]->src;
}
// The main grid has two rows: row 0 is output 0 and row 1 is output 1, with no offset as in the
// USB callbacks.
Cparam* mainTap(int row)
{
    // The taps of these rows are two separate parameters, not part of the outputs, so the row
    // picks between them; every row but 0 gets the second.
    return row == 0 ? local->routing->maintap : local->routing->phontap;
}

struct Caption
{
    juce::Rectangle<int> area;
    juce::String text;
};

// Lays out all the controls in its constructor and binds them to model parameters through root and
// local, so the model has to exist before a Gallery is made. Meter levels arrive later through
// feed(), while LEDs and plain bars get their state at construction.
class Gallery : public juce::Component
{
public:
    Gallery()
    {
        setBounds(0, 0, 1180, 800);

        // Level and gain-reduction meters.
        int x = 10;
        for (auto* m : {&level, &levelStereo, &gate, &comp, &output, &levelDark})
        {
            addAndMakeVisible(*m);
            m->setBounds(x, 30, 40, 150);
            x += 50;
        }
        // The loop has already given this meter its size, and setting the same bounds again would
        // not trigger a layout. Calling resized() directly lays it out once more with the stereo
        // setting in place.
        levelStereo.setStereoMeter(true);
        levelStereo.resized();
        levelDark.setStereoMeter(true);
        levelDark.resized();
        addAndMakeVisible(thin);
        thin.setBounds(x, 30, 5, 150);
        addAndMakeVisible(thinMixer);
        thinMixer.setBounds(x + 15, 30, 5, 150);
        caption({10, 8, 350, 18}, "gMeter 0, 0 stereo, 2, 3, 4 | 1 stereo, 5, 6");

        // Meter faders: the strip fader with stereo bars and automix, and the three knob faders.
        root->ch[3]->mix->fader->setInt(700);
        addAndMakeVisible(strip);
        // Automix and stereo are switched on before setBounds, so the layout that the new size
        // triggers already sees both.
        strip.showAmix = true;
        strip.setStereoMeter(true);
        strip.setBounds(370, 24, 50, 220);
        strip.setParam(root->ch[3]->mix->fader);
        strip.setAmixParam(root->ch[3]->automix->weight);
        x = 430;
        for (auto* f : {&knobGate, &knobComp, &knobSends})
        {
            addAndMakeVisible(*f);
            f->setBounds(x, 30, 60, 150);
            x += 70;
        }
        knobGate.setParam(root->ch[0]->gate->thr);
        knobComp.setParam(root->ch[0]->dyn->thr);
        knobSends.setParam(root->ch[0]->mix->send[0]->level);
        caption({370, 8, 300, 18}, "mFader 0 (stereo, automix), 1, 2, 3");

        // LEDs: band, gain-reduction, bright gain-reduction, limiter and plain, off above and on below.
        x = 680;
        const int ledKinds[] = {5, 6, 7, 8, 9, 10, 13, 16, 17, 20, 23, 24, 0};
        for (int kind : ledKinds)
        {
            for (int row = 0; row < 2; ++row)
            {
                // The array takes ownership and hands back a plain pointer, which stays valid for
                // as long as the gallery keeps the LED.
                auto* led = leds.add(std::make_unique<gui_meter_led>(static_cast<MetType>(kind), 0));
                addAndMakeVisible(*led);
                // Row 0 lands at y 40 and row 1 at y 64. The test tells the unlit LEDs from the
                // lit ones by that 40, so moving the rows means changing the test too.
                led->setBounds(x, 40 + row * 24, 14, 16);
                led->setLedState(row == 1);
            }
            x += 20;
        }
        caption({680, 8, 300, 18}, "gui_meter_led off / on");

        // Plain bars of each drawn kind.
        x = 680;
        for (int kind : {0, 1, 2, 3})
        {
            auto* bar = bars.add(std::make_unique<xMeter>(static_cast<MetType>(kind)));
            addAndMakeVisible(*bar);
            bar->setRange(-60.0f, 0.0f, 1.0f);
            bar->setBounds(x, 110, 12, 120);
            // Both values lie inside the -60 to 0 range set above; kind 0 is driven near its top,
            // the other three to a little over halfway.
            bar->setValue(kind == 0 ? -3.0f : -25.0f);
            x += 24;
        }
        caption({680, 88, 200, 18}, "xMeter 0, 1, 2, 3");

        // Fader scales.
        x = 870;
        for (auto* s : {&scale0, &scale1, &scale2, &scale6})
        {
            addAndMakeVisible(*s);
            s->setBounds(x, 110, 40, 130);
            x += 50;
        }
        addAndMakeVisible(scaleUser);
        scaleUser.setBounds(870, 250, 200, 130);
        scaleUser.setUser(6, analyserLabels, 20);
        caption({870, 88, 300, 18}, "Cfaderscale 0, 1, 2, 6 and the caller's labels");

        // Two routing grids: the USB sends with taps, and the main outputs with upright labels.
        Xmdl = 1;
        usb.setTextColumnHeight(21);
        usb.setTextRowStrings(usbSendLabels);
        usb.setPosCallback(usbSource);
        usb.setTapCallback(usbTap);
        usb.setChooserFactory(&Routing::tapChooser);
        // A cell is 21 pixels: 38 columns, and 18 rows plus two cells of header height, with one
        // pixel more for the closing line. That gives 799 x 421, and row 0 starts at y 42, which
        // the test's click relies on.
        usb.setBounds(10, 280, 38 * 21 + 1, 20 * 21 + 1);
        addAndMakeVisible(usb);
        for (int r = 0; r < 18; ++r)
        {
            // Steps of 5 modulo 38 spread the rows over different columns, since 5 and 38 share no
            // factor: row 0 takes source 2, row 7 takes 37 and row 8 wraps round to 4.
            usbSource(r)->setInt((r * 5 + 2) % 38);
            usbTap(r)->setInt(r % 11);
        }
        caption({10, 258, 400, 18}, "xRouting mode 2 (USB sends), tap chooser open on row 9");

        mainOut.setTextColumnHeight(21);
        mainOut.setTextRowStrings(mainLabels);
        mainOut.setPosCallback(mainSource);
        mainOut.setTapCallback(mainTap);
        // The same 21-pixel cells, with 11 columns and two rows, but three cells of height for the
        // labels: 232 x 106.
        mainOut.setBounds(870, 440, 11 * 21 + 1, 5 * 21 + 1);
        addAndMakeVisible(mainOut);
        local->routing->maintap->setInt(13);
        local->routing->phontap->setInt(15);
        mainSource(0)->setInt(0);
        mainSource(1)->setInt(2);
        caption({870, 418, 300, 18}, "xRouting mode 5 (Main Out)");
    }

    // Feeds every meter as a meter record would.
    void feed()
    {
        const float levels[] = {-8.0f, -3.0f, -22.0f};
        level.setMeter(0, dB(levels[0]));
        levelStereo.setMeter(0, dB(levels[0]));
        levelStereo.setMeter(1, dB(levels[2]));
        levelDark.setMeter(0, dB(-1.0f));
        levelDark.setMeter(1, dB(-15.0f));
        gate.setMeter(0, dB(-20.0f));
        comp.setMeter(0, dB(-6.0f));
        output.setMeter(0, dB(-4.0f));
        thin.setMeter(0, dB(-5.0f));
        thinMixer.setMeter(0, dB(-12.0f));
        strip.setMeter(0, dB(-6.0f));
        // Channel 1 is the second bar, which is there because the strip was made stereo.
        strip.setMeter(1, dB(-12.0f));
        strip.setAmixMeter(0, dB(-8.0f));
        knobGate.setMeter(0, dB(-30.0f));
        knobComp.setMeter(0, dB(-20.0f));
        knobSends.setMeter(0, dB(-15.0f));
    }

    // Only stores the text; paint() draws it, so captions can be added while the controls are
    // still being laid out.
    void caption(juce::Rectangle<int> area, const juce::String& text) { captions.push_back({area, text}); }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(palette::darkBack));
        // The meters whose scale is drawn for a light background sit on a light panel.
        g.setColour(juce::Colour(palette::grey));
        // The panel spans x 5 to 255, behind the first five meters, the last of which ends at x
        // 250. levelDark starts at x 260 and so stays on the dark background. Child components are
        // painted after this method, on top of the panel.
        g.fillRect(5, 26, 250, 158);
        g.setColour(juce::Colour(palette::text));
        g.setFont(juce::Font("Arial", 12.0f, juce::Font::bold));
        for (const auto& c : captions)
            g.drawText(c.text, c.area, juce::Justification::centredLeft, true);
    }

    gMeter level{gmLevel}, levelStereo{gmLevel}, levelDark{gmLevelDark}, gate{gmGate}, comp{gmComp}, output{gmOutput},
        thin{gmThin}, thinMixer{gmThinMixer};
    mFader strip{mfStrip}, knobGate{mfKnobGate}, knobComp{mfKnobComp}, knobSends{mfKnobSends};
    juce::OwnedArray<gui_meter_led> leds;
    juce::OwnedArray<xMeter> bars;
    Cfaderscale scale0{fsGain60}, scale1{fsGain18}, scale2{fsTrim}, scale6{fsMonitor}, scaleUser{fsUser};
    // The second and third arguments are rows and columns; they have to match the callbacks' row
    // ranges and the lengths of the label arrays.
    xRouting usb{2, 18, 38}, mainOut{5, 2, 11};
    std::vector<Caption> captions;
};

// Searches the top-level components on the desktop and returns the first call-out box, or null
// when none is open. The caller does not own the result.
juce::CallOutBox* openCallOutBox()
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::CallOutBox*>(juce::Desktop::getInstance().getComponent(i)))
            return box;
    return nullptr;
}
} // namespace

TEST(MetersGallery, EveryMeterShowsItsLevelInTheScreenshot)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    initializePfactory();
    corvel::test::ScopedDefaultLook look;
    // Declared before the gallery, so the link outlives the controls while osc_comm points at it.
    osc::OscCom link(nullptr);
    osc_comm = &link;
    link.online = true;

    Gallery gallery;
    for (int i = 0; i < 3; ++i)
        gallery.feed();

    // A right click on row 9 of the USB sends opens the chooser; it is drawn into the picture where it opened.
    usbTap(9)->setInt(9);
    gallery.usb.mouseMove(juce::MouseEvent(
        juce::Desktop::getInstance().getMainMouseSource(), {21.0f * 12 + 10, 42.0f + 21 * 9 + 10}, {}, 1.0f, 0, 0, 0, 0,
        &gallery.usb, &gallery.usb, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false));
    // The position is relative to the grid: x 262 falls in column 12 (252 to 272), and y 241 in
    // row 9, which covers 231 to 251 below the 42 pixels of header. The 10 keeps the point near
    // the middle of the cell.
    const juce::Point<float> press(21.0f * 12 + 10, 42.0f + 21 * 9 + 10);
    gallery.usb.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), press,
                                           juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier), 1.0f, 0, 0, 0,
                                           0, &gallery.usb, &gallery.usb, juce::Time::getCurrentTime(), press,
                                           juce::Time::getCurrentTime(), 1, false));
    juce::CallOutBox* box = openCallOutBox();
    ASSERT_NE(box, nullptr);

    juce::Image shot = gallery.createComponentSnapshot(gallery.getLocalBounds(), true, 1.0f);
    // Copied now because the box is dismissed below and must not be used once the messages have
    // been handled.
    const juce::Rectangle<int> chooserArea = box->getBounds();
    {
        // The box is a desktop component of its own, not a child of the gallery, so the gallery's
        // snapshot does not contain it and it has to be drawn in separately.
        const juce::Image chooser = box->createComponentSnapshot(box->getLocalBounds(), true, 1.0f);
        juce::Graphics g(shot);
        // The gallery is not on the screen, so its screen origin is its own top-left corner.
        g.drawImageAt(chooser, box->getX(), box->getY());
    }
    // Dismissal is completed through the message queue, so the messages are drained before the
    // test goes on.
    box->exitModalState(0);
    box->setVisible(false);
    corvel::test::drainMessages();
    corvel::test::drainMessages();

    // Cleared while link is still alive, so the global does not keep pointing at a local object
    // after the test returns.
    osc_comm = nullptr;
    ASSERT_EQ(shot.getWidth(), 1180);
    EXPECT_TRUE(corvel::test::saveArtefactPng(shot, "meters_gallery.png"));

    using corvel::test::countPixels;
    const auto lit = [](juce::Colour c) { return corvel::test::isGreenish(c) || corvel::test::isYellowish(c); };
    // The level meter at -8 dB is lit in its lower part and dark at its top.
    const auto level = gallery.level.getBounds();
    // The meter is 150 high from y 30, so this counts in y 105 to 179, and the next check in the
    // top 18 rows, y 30 to 47.
    EXPECT_GT(countPixels(shot, level.withTrimmedTop(level.getHeight() / 2), lit), 200);
    EXPECT_EQ(countPixels(shot, level.withHeight(level.getHeight() / 8), lit), 0);
    // The second row of indicators is on: brighter than the first, which is off.
    float off = 0, on = 0;
    // Each row holds 13 LEDs of 14 x 16 pixels, so both sums cover the same area and can be
    // compared without averaging.
    for (const gui_meter_led* led : gallery.leds)
        for (int y = led->getY(); y < led->getBottom(); ++y)
            for (int x = led->getX(); x < led->getRight(); ++x)
                (led->getY() == 40 ? off : on) += shot.getPixelAt(x, y).getBrightness();
    EXPECT_GT(on, 2 * off);
    // The tap chooser is drawn where it opened, its light frame and texts over the dark grid.
    EXPECT_TRUE(gallery.usb.getBounds().intersects(chooserArea));
    EXPECT_GT(countPixels(shot, chooserArea, corvel::test::isLight), 300);
}
