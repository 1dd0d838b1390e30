// The meters: gMeter's ballistics and display laws by kind, mFader's displays, falls and automix bar, the offline
// rule (a fed meter falls to its floor, even from exactly 0 dB), repaints only on change, the bars' fill direction,
// the LEDs, and the strip fader that selects its strip when the "Channel fader move" preference is on.
#include "controls/controls_fixture.h"
#include "controls/gradmetercontrol.h"
#include "controls/metercontrol.h"
#include "controls/meterfadercontrol.h"
#include "images/ImageResources.h"
#include "link/OscCom.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "model/record_sink.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
// Feeds levels to real meter and fader components and compares the value they hold, the value
// their bar shows, the repaints they ask for and the pixels they paint. The ballistics tables
// replay every case on a fresh component, since a fall depends on what was shown before. The
// fixture shares one link object through the global osc_comm, whose online flag decides whether a
// fed value shows or the meter drops to its floor. Later tests bind sliders to model parameters
// and check what a move writes back. Levels travel as shorts in steps of 1/256 dB, so -20 dB is
// fed as -5120.
short dB(float v)
{
    return static_cast<short>(v * 256.0f);
}

// Writes through osc_comm without a null check, so the pointer must be set whenever this runs,
// including from TearDown.
void setOnline(bool online)
{
    osc_comm->online = online;
}

// The meters read the online flag of the link object; the suite owns one (its endpoint sends nothing).
class Meters : public testing::Test
{
protected:
    // Runs once for the suite. The link is created before osc_comm is pointed at it, and the tests
    // then flip the online flag of this one object.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(corvel::test::insideSandbox());
        link = std::make_unique<osc::OscCom>(nullptr);
        osc_comm = link.get();
    }
    static void TearDownTestSuite()
    {
        // The global is cleared before the object goes, so it never points at a destroyed link.
        osc_comm = nullptr;
        link.reset();
    }
    void SetUp() override
    {
        // The model comes first: the tests reach preferences, strips and the selected channel
        // through root and local.
        initializePfactory();
        setOnline(true);
    }
    void TearDown() override
    {
        setOnline(false);
        // Preferences live in the shared model and outlast a test, so the three that tests here
        // switch on go back to 0. Otherwise a fader in a later test could select strips, ignore
        // the wheel or drag with the fine sensitivity.
        root->localprefs->autosel[1]->setInt(0);
        root->localprefs->mousewheeloff->setInt(0);
        root->localprefs->fdrfine->setInt(0);
    }

    // Owns the link for the whole suite, while osc_comm is a plain pointer to the same object.
    // Static because the suite-level set-up has no fixture instance to store it in.
    static std::unique_ptr<osc::OscCom> link;
};

std::unique_ptr<osc::OscCom> Meters::link;

// One row of a ballistics table. It separates the held value, which rises and falls, from the bar
// value, which is the held one after the display law of the kind.
struct FeedCase
{
    const char* what;
    // A plain int because the same struct serves both GradMeterType and MeterFaderType; each test
    // casts it to its own enum.
    int kind;
    std::vector<float> feed; // dB values fed to side 0, in order
    float shown;             // the shown value after the last one
    float bar;               // what the bar shows
};

// The level rows fit one law: down to -10 dB the bar shows double the value (-5 gives -10), below
// that 10 less (-23 gives -33), stopping at -70. Compressor rows mirror the reduction into -18..0:
// -6 dB gives -18 + 6 = -12, and -24 dB would give 6 and stops at 0.
TEST_F(Meters, GradMeterBallisticsAndDisplayLaws)
{
    // The size of a fall depends on the gap. From -20 a feed of -30 goes to -23, -26, -29 and then
    // holds, as only 1 dB is left; a gap of 1.5 dB falls by 1, from -20 to -21. Gain reduction has
    // no such fall: after -6, a feed of 0 is at -18 at once.
    const FeedCase cases[] = {
        {"rises at once", gmLevel, {-20}, -20, -30},
        {"falls 3 dB per call", gmLevel, {-20, -30}, -23, -33},
        {"three falls", gmLevel, {-20, -30, -30, -30}, -29, -39},
        {"holds within 1 dB", gmLevel, {-20, -30, -30, -30, -30}, -29, -39},
        {"holds half a dB", gmLevel, {-20, -20.5f}, -20, -30},
        {"falls 1 dB", gmLevel, {-20, -21.5f}, -21, -31},
        {"-10 dB shows -20", gmLevel, {-10}, -10, -20},
        {"-5 dB shows -10", gmLevel, {-5}, -5, -10},
        {"0 dB is the top", gmLevel, {0}, 0, 0},
        {"the floor stays", gmLevel, {-90}, -70, -70},
        {"dark kind has the same law", gmLevelDark, {-5}, -5, -10},
        {"compressor -6 dB", gmComp, {-6}, -12, -12},
        {"compressor -24 dB is full", gmComp, {-24}, 0, 0},
        {"compressor no reduction is empty", gmComp, {-6, 0}, -18, -18},
        {"gate -30 dB", gmGate, {-30}, -30, -30},
        {"output -6 dB", gmOutput, {-6}, -6, -6},
        {"thin strip bar -3 dB", gmThin, {-3}, -6, -6},
        {"thin mixer bar, gain reduction shown at once", gmThinMixer, {-25, -5}, -25, -25},
    };
    for (const FeedCase& c : cases)
    {
        // A new meter for every row starts at its floor, so the first feed is a rise and shows
        // without any ballistics.
        gMeter m(static_cast<GradMeterType>(c.kind));
        m.setSize(40, 150);
        for (float v : c.feed)
            m.setMeter(0, dB(v));
        EXPECT_FLOAT_EQ(m.getShownValue(0), c.shown) << c.what;
        EXPECT_FLOAT_EQ(m.getBar(0)->getValue(), c.bar) << c.what;
        // Side 1 was never fed, so it must still hold the starting value; a feed that leaked to
        // the other side would lift it.
        EXPECT_FLOAT_EQ(m.getShownValue(1), m.getFloor()) << c.what << ": the other side is untouched";
    }
}

// The fader falls by other rules than gMeter: a gap above 3 dB falls by 3, a smaller one holds. So
// 0 followed by -5 shows -3, and another -5 leaves it there because the gap is 2.
TEST_F(Meters, MeterFaderDisplaysAndFalls)
{
    // The strip law squeezes low levels: -40 shows at -45 and -70 at -60, so 30 dB of level take
    // 15 dB of bar. The bottom row starts at -64 and falls through -67 to -70, where further feeds
    // of -80 change nothing. Gate and compressor faders skip the law, so held value and bar agree.
    const FeedCase cases[] = {
        {"strip -40 dB shows -45", mfStrip, {-40}, -40, -45},
        {"strip -70 dB is the bottom", mfStrip, {-64, -80, -80, -80}, -70, -60},
        {"strip -20 dB shows -30", mfStrip, {-20}, -20, -30},
        {"strip -5 dB shows -10", mfStrip, {-5}, -5, -10},
        {"falls 3 dB", mfStrip, {0, -5}, -3, -6},
        {"then holds a fall of 3 dB or less", mfStrip, {0, -5, -5}, -3, -6},
        {"sends fader has the strip law", mfKnobSends, {-40}, -40, -45},
        {"gate fader shows the level", mfKnobGate, {-40}, -40, -40},
        {"gate fader floor is -80", mfKnobGate, {-90}, -80, -80},
        {"compressor fader shows the level", mfKnobComp, {-50, -55}, -53, -53},
    };
    for (const FeedCase& c : cases)
    {
        mFader f(static_cast<MeterFaderType>(c.kind));
        f.setSize(40, 200);
        for (float v : c.feed)
            f.setMeter(0, dB(v));
        EXPECT_FLOAT_EQ(f.getShownValue(0), c.shown) << c.what;
        EXPECT_FLOAT_EQ(f.getBar(0).getValue(), c.bar) << c.what;
    }
}

// The bar value is -20 minus the fed value, kept within -20..0. A reduction of 10 dB gives -10,
// one of 40 dB would give 20 and stops at 0, and a positive 6 dB would give -26 and stops at -20.
TEST_F(Meters, AutomixBarShowsTheGainReductionFromTheTop)
{
    struct
    {
        short value;
        float shown;
    } const cases[] = {{0, -20}, {dB(-10), -10}, {dB(-20), 0}, {dB(-40), 0}, {dB(6), -20}};
    mFader f(mfStrip);
    f.setSize(40, 200);
    // One fader serves all the rows, and jumps such as 0 to -20 are expected at once: the automix
    // bar has no gradual fall.
    for (const auto& c : cases)
    {
        f.setAmixMeter(0, c.value);
        EXPECT_FLOAT_EQ(f.getAmixShownValue(), c.shown) << c.value;
        EXPECT_FLOAT_EQ(f.getAmixBar().getValue(), c.shown) << c.value;
    }
    // Half filled at -10 dB: the bar edge sits at half the height of the -20..0 bar.
    f.setAmixMeter(0, dB(-10));
    // For a height of 48 the edge is 48 x 10 / 20 = 24.
    EXPECT_FLOAT_EQ(f.getAmixBar().barEdge(48.0f), 24.0f);
}

// A single call for side 0 has to clear side 1 as well, since no further call for the other side
// is made once the link is offline.
TEST_F(Meters, OfflineOneCallPutsBothBarsAtTheFloor)
{
    // Exactly 0 dB on both sides: the zeroed record the link posts on going offline carries the same value, so the
    // offline check must come before the "nothing changed" return.
    for (short offlineValue : {short(0), dB(-10), dB(6)})
    {
        gMeter level(gmLevel);
        level.setSize(40, 150);
        // Stereo is switched on before the layout so that the second bar takes part.
        level.setStereoMeter(true);
        level.resized();
        mFader strip(mfStrip);
        strip.setSize(40, 200);
        strip.setStereoMeter(true);
        gMeter reduction(gmComp);
        reduction.setSize(40, 150);
        for (int side : {0, 1})
        {
            level.setMeter(side, 0);
            strip.setMeter(side, 0);
        }
        reduction.setMeter(0, dB(-24));
        strip.setAmixMeter(0, dB(-10));
        // Asserts that side 1 really stands at the top first; a bar still at its floor would let
        // the offline checks below pass without proving anything.
        ASSERT_FLOAT_EQ(level.getBar(1)->getValue(), 0.0f);
        ASSERT_FLOAT_EQ(strip.getBar(1).getValue(), 0.0f);

        setOnline(false);
        // Side 0 alone is fed from here on, yet the loop below expects both sides at the floor.
        level.setMeter(0, offlineValue);
        strip.setMeter(0, offlineValue);
        reduction.setMeter(0, offlineValue);
        strip.setAmixMeter(0, offlineValue);
        for (int side : {0, 1})
        {
            EXPECT_FLOAT_EQ(level.getShownValue(side), -70.0f) << offlineValue;
            EXPECT_FLOAT_EQ(level.getBar(side)->getValue(), -70.0f) << offlineValue;
            EXPECT_FLOAT_EQ(strip.getShownValue(side), -70.0f) << offlineValue;
            // The strip fader's bar goes to -80 although the held value is -70. Online, a held -70
            // shows as -60, so the offline floor does not pass through the display law.
            EXPECT_FLOAT_EQ(strip.getBar(side).getValue(), -80.0f) << offlineValue;
        }
        // Empty for a reduction bar means the low end of its own scale, -18 for the compressor and
        // -20 for automix, and not the level floor of -70.
        EXPECT_FLOAT_EQ(reduction.getBar(0)->getValue(), -18.0f) << offlineValue;
        EXPECT_FLOAT_EQ(strip.getAmixBar().getValue(), -20.0f) << offlineValue;

        // Back online, the next values show again (the automix value included, although it did not change).
        setOnline(true);
        level.setMeter(0, dB(-5));
        // The same -10 dB as before going offline. If the offline path kept it as the last value,
        // the "nothing changed" return would swallow this call and leave the bar at -20.
        strip.setAmixMeter(0, dB(-10));
        EXPECT_FLOAT_EQ(level.getBar(0)->getValue(), -10.0f);
        EXPECT_FLOAT_EQ(strip.getAmixBar().getValue(), -10.0f);
    }
}

// A null osc_comm has to count as offline, so meters can be fed before a link exists or after it
// is gone.
TEST_F(Meters, WithoutALinkObjectTheMetersAreOffline)
{
    osc_comm = nullptr;
    EXPECT_FALSE(meterLinkOnline());
    gMeter m(gmLevel);
    m.setMeter(0, dB(-5));
    EXPECT_FLOAT_EQ(m.getBar(0)->getValue(), -70.0f);
    // Must be restored before the test ends, because TearDown writes the online flag through this
    // pointer. The checks above are EXPECTs, so a failure there still gets here.
    osc_comm = link.get();
    EXPECT_TRUE(meterLinkOnline());
}

// Each row feeds a component once, notes the repaint counter of its bar, and feeds it again with
// something that leaves the shown value alone. The difference has to be 0.
TEST_F(Meters, RepaintOnlyWhenTheShownValueChanges)
{
    struct Case
    {
        const char* what;
        std::function<int()> run; // returns the number of repaints the second feed asked for
    };
    const Case cases[] = {
        {"held level",
         []
         {
             gMeter m(gmLevel);
             m.setMeter(0, dB(-20));
             const int before = m.getBar(0)->repaintRequests();
             // The fed value differs here, but a drop of half a dB lies within the hold, so the
             // shown -20 stays and no repaint is due.
             m.setMeter(0, dB(-20.5f));
             return m.getBar(0)->repaintRequests() - before;
         }},
        {"equal gain reduction",
         []
         {
             gMeter m(gmComp);
             m.setMeter(0, dB(-6));
             const int before = m.getBar(0)->repaintRequests();
             m.setMeter(0, dB(-6));
             return m.getBar(0)->repaintRequests() - before;
         }},
        {"held fader level",
         []
         {
             mFader f(mfStrip);
             f.setMeter(0, 0);
             f.setMeter(0, dB(-5));
             // Counted after the first fall, which moved the bar from 0 to a held -3. The next -5
             // is only 2 dB lower and is held.
             const int before = f.getBar(0).repaintRequests();
             f.setMeter(0, dB(-5));
             return f.getBar(0).repaintRequests() - before;
         }},
        {"equal automix value",
         []
         {
             mFader f(mfStrip);
             f.setAmixMeter(0, dB(-3));
             const int before = f.getAmixBar().repaintRequests();
             f.setAmixMeter(0, dB(-3));
             return f.getAmixBar().repaintRequests() - before;
         }},
        {"floor while offline",
         []
         {
             gMeter m(gmLevel);
             setOnline(false);
             m.setMeter(0, dB(-5));
             // The first offline call has already run, so the counter covers just the repeated
             // one.
             const int before = m.getBar(0)->repaintRequests();
             m.setMeter(0, dB(-5));
             // Back online inside the lambda, since the fixture resets the flag between tests but
             // not between rows, and the closing check needs a live meter.
             setOnline(true);
             return m.getBar(0)->repaintRequests() - before;
         }},
        {"unchanged LED",
         []
         {
             gui_meter_led led(metLedMid, 3);
             led.setLedState(true);
             const int before = led.repaintRequests();
             led.setLedState(true);
             return led.repaintRequests() - before;
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.run(), 0) << c.what;

    // A changed value does repaint.
    gMeter m(gmLevel);
    const int before = m.getBar(0)->repaintRequests();
    m.setMeter(0, dB(-20));
    // Exactly one request: more would mean the same change is painted twice, and none would mean
    // that the zero counts above prove nothing.
    EXPECT_EQ(m.getBar(0)->repaintRequests() - before, 1);
}

// The bar is set to the middle of its range, where the edge is the same for both directions. Row
// 30 then lies in the upper half and row 90 in the lower, and exactly one of them is lit.
TEST_F(Meters, LevelBarsFillFromTheBottomAndReductionBarsFromTheTop)
{
    using corvel::test::argb;
    using corvel::test::paintComponent;
    struct
    {
        MetType kind;
        bool fromTop;
    } const cases[] = {{metLevel, false}, {metLevelAlt, false}, {metReduction, true}, {metReductionRed, true}};
    for (const auto& c : cases)
    {
        xMeter bar(c.kind);
        bar.setRange(-60.0f, 0.0f, 1.0f);
        bar.setSize(10, 120);
        bar.setValue(-30.0f); // edge at 60
        const juce::Image image = paintComponent(bar);
        // An unlit pixel reads as opaque black in the painted image, so any other colour counts as
        // lit.
        const bool topLit = argb(image, 5, 30) != 0xff000000;
        const bool bottomLit = argb(image, 5, 90) != 0xff000000;
        EXPECT_EQ(topLit, c.fromTop) << c.kind;
        EXPECT_EQ(bottomLit, !c.fromTop) << c.kind;
    }

    // The top tenth of a full level bar runs from yellow into red at the very top.
    xMeter full(metLevel);
    full.setSize(10, 100);
    full.setValue(0.0f);
    const juce::Image image = paintComponent(full);
    const juce::Colour top = image.getPixelAt(5, 0);
    EXPECT_GT(top.getRed(), 240);
    EXPECT_LT(top.getGreen(), 40);
    // Row 11 of 100 lies just below the top tenth, where red and green are both high and the bar
    // is still yellow.
    const juce::Colour tenth = image.getPixelAt(5, 11);
    EXPECT_GT(tenth.getRed(), 200);
    EXPECT_GT(tenth.getGreen(), 200);

    // Edges: the floor is empty, above 0 dB the bar stays full.
    full.setRange(-80.0f, 0.0f, 1.0f);
    full.setValue(-80.0f);
    // The edge is measured from the top, so an empty bar has it at the full height. With a range
    // of -80..0, -20 dB lies at 100 x 20 / 80 = 25.
    EXPECT_FLOAT_EQ(full.barEdge(100.0f), 100.0f);
    full.setValue(-20.0f);
    EXPECT_FLOAT_EQ(full.barEdge(100.0f), 25.0f);
    full.setValue(6.0f);
    // The edge is not clamped: 6 dB gives 100 x -6 / 80 = -7.5, above the component. Painting has
    // to cope with that and still light row 0.
    EXPECT_LT(full.barEdge(100.0f), 0.0f);
    EXPECT_NE(corvel::test::argb(paintComponent(full), 5, 0), 0xff000000);
}

// Records the areas a component asks to repaint (a component's cached image is told every repainted area).
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        // A whole-component request carries no area, so it is stored as a huge square. It covers
        // every changed row but breaks the height limit of the test, which is how a full repaint
        // is caught.
        areas.add(juce::Rectangle<int>(0, 0, 1 << 16, 1 << 16));
        return false;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        areas.add(area);
        return false;
    }
    void releaseResources() override {}
    juce::RectangleList<int> areas;
};

// Paints the bar before and after a change, compares the two images pixel by pixel, and holds the
// result against the requested areas. Too small an area would leave stale rows on screen; too
// large a one wastes painting.
TEST_F(Meters, AChangedValueRepaintsOnlyTheRowsThatChange)
{
    using corvel::test::argb;
    using corvel::test::paintComponent;
    struct
    {
        MetType kind;
        float from, to;
    } const cases[] = {
        {metLevel, -30.0f, -29.3f},      {metLevel, -29.3f, -45.0f},
        {metLevel, -2.0f, -40.0f}, // rise, fall, out of the top tenth
        {metLevel, -1.0f, -3.5f},        {metLevel, -80.0f, 6.0f},
        {metLevel, 3.0f, -80.0f}, // inside the tenth, floor to over
        {metLevelAlt, -10.0f, -11.0f},   {metReduction, -30.0f, -12.5f},
        {metReduction, -5.0f, -60.0f},   {metReductionRed, -20.0f, -21.7f},
        {metReductionRed, -80.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        xMeter bar(c.kind);
        bar.setRange(-60.0f, 0.0f, 1.0f);
        // With 157 rows many edges fall between pixels: -30 in a range of -60..0 lies at 78.5. The
        // partly covered row must be in the repainted area too.
        bar.setBounds(0, 0, 9, 157);
        bar.setVisible(true); // a hidden component asks for no repaint
        bar.setValue(c.from);
        const juce::Image before = paintComponent(bar);
        RepaintRecorder* recorder = new RepaintRecorder();
        // The component takes ownership of the recorder, hence the bare new with no delete.
        bar.setCachedComponentImage(recorder);
        recorder->areas.clear(); // attaching asks for a whole repaint
        bar.setValue(c.to);
        // Copied, because detaching the recorder on the next line destroys it. It has to be
        // detached before painting, as its own paint draws nothing.
        const juce::RectangleList<int> areas = recorder->areas;
        bar.setCachedComponentImage(nullptr);
        const juce::Image after = paintComponent(bar);

        int changedRows = 0;
        for (int y = 0; y < bar.getHeight(); ++y)
            for (int x = 0; x < bar.getWidth(); ++x)
                if (argb(before, x, y) != argb(after, x, y))
                {
                    // Checked at the first differing pixel of a row, after which the loop moves
                    // on, so changedRows counts rows and not pixels.
                    EXPECT_TRUE(areas.containsPoint({x, y}))
                        << c.kind << " " << c.from << " -> " << c.to << " at " << y;
                    ++changedRows;
                    break;
                }
        // Guards against a row of the table that changes nothing, which would pass the containment
        // check without testing it.
        EXPECT_GT(changedRows, 0) << c.kind << " " << c.from << " -> " << c.to;
        // The area asked for hugs the changed rows.
        EXPECT_LE(areas.getBounds().getHeight(), changedRows + 4) << c.kind << " " << c.from << " -> " << c.to;
    }
}

TEST_F(Meters, LedsShowTheirImagesOrPlainRed)
{
    using corvel::test::argb;
    using corvel::test::paintComponent;
    // This kind has no image, so the LED falls back to a flat fill: dark red when off, full red
    // when on.
    gui_meter_led plain(static_cast<MetType>(0), 0);
    plain.setSize(6, 6);
    EXPECT_EQ(argb(paintComponent(plain), 3, 3), 0xff4d0000u);
    plain.setLedState(true);
    EXPECT_EQ(argb(paintComponent(plain), 3, 3), 0xffff0000u);

    // A two-state image shows its upper half when off and its lower half when on.
    const juce::Image strip = corvel::getImage("GRLED4_png");
    ASSERT_TRUE(strip.isValid());
    const int half = strip.getHeight() / 2;
    // The fourth LED of the run that starts at metGrLed1, matching the GRLED4 image loaded above.
    gui_meter_led gr(static_cast<MetType>(metGrLed1 + 3), 0);
    // Sized to one half of the image, so one state fills the component, and the sampled centre is
    // the centre of that state.
    gr.setSize(strip.getWidth(), half);
    const int cx = strip.getWidth() / 2, cy = half / 2;
    const juce::Colour offShown = paintComponent(gr).getPixelAt(cx, cy);
    gr.setLedState(true);
    const juce::Colour onShown = paintComponent(gr).getPixelAt(cx, cy);
    EXPECT_NE(offShown, onShown);
    EXPECT_GT(onShown.getBrightness(), offShown.getBrightness());

    // Kinds past the tables draw nothing.
    gui_meter_led none(static_cast<MetType>(30), 0);
    none.setSize(6, 6);
    none.setLedState(true);
    EXPECT_EQ(argb(paintComponent(none), 3, 3), 0xff000000u);
}

// Checks the bar rectangles and the scale line pitch in a 40 x 150 component. The compressor row
// asks for stereo and still gets one bar, so that flag does not count for every kind.
TEST_F(Meters, GradMeterLayoutByKind)
{
    struct
    {
        int kind;
        bool stereo;
        bool scale; // the scale-shown flag switched on before the layout
        juce::Rectangle<int> bar0;
        bool bar1Visible;
        juce::Rectangle<int> bar1;
        float pitch;
    } const cases[] = {
        {gmLevel, false, false, {18, 6, 12, 143}, false, {}, 145.0f / 14.0f},
        {gmLevel, true, false, {15, 6, 8, 143}, true, {25, 6, 8, 143}, 145.0f / 14.0f},
        {gmLevelDark, true, false, {3, 6, 8, 143}, true, {13, 6, 8, 143}, 145.0f / 14.0f},
        {gmLevelDark, false, false, {5, 6, 12, 143}, false, {}, 145.0f / 14.0f},
        // A dark level meter with its scale: the label column moves the bars right by 12.
        {gmLevelDark, true, true, {15, 6, 8, 143}, true, {25, 6, 8, 143}, 145.0f / 14.0f},
        {gmLevelDark, false, true, {17, 6, 12, 143}, false, {}, 145.0f / 14.0f},
        {gmComp, true, false, {14, 1, 8, 143}, false, {}, 145.0f / 6.0f},
        {gmThin, false, false, {1, 1, 3, 148}, false, {}, 0.0f},
    };
    for (const auto& c : cases)
    {
        gMeter m(static_cast<GradMeterType>(c.kind));
        // Stereo and scale are set before the bounds, because setting the bounds runs the layout
        // that reads them.
        m.setStereoMeter(c.stereo);
        if (c.scale)
            m.showScale = true;
        m.setBounds(0, 0, 40, 150);
        EXPECT_EQ(m.getBar(0)->getBounds(), c.bar0) << c.kind;
        EXPECT_EQ(m.getBar(1)->isVisible(), c.bar1Visible) << c.kind;
        if (c.bar1Visible)
        {
            // Compared only for a visible second bar; the bounds of a hidden one are not part of
            // what the table promises.
            EXPECT_EQ(m.getBar(1)->getBounds(), c.bar1) << c.kind;
        }
        EXPECT_FLOAT_EQ(m.getLinePitch(), c.pitch) << c.kind;
    }
    // Kind 7 gets no bars, so getBar gives null. The feed at the end of the test checks that
    // setMeter copes with that.
    gMeter none(static_cast<GradMeterType>(7));
    EXPECT_EQ(none.getBar(0), nullptr);

    // Kind 1 paints no labels unless its scale is switched on; then its label column holds light text.
    const auto lightPixelsInLabelColumn = [](bool scale)
    {
        gMeter m(gmLevelDark);
        EXPECT_FALSE(m.showScale);
        m.showScale = scale;
        m.setBounds(0, 0, 36, 100);
        const juce::Image image = corvel::test::paintComponent(m, juce::Colour(0xff111111));
        int light = 0;
        // Scans the 12 columns by which the scale moves the bars to the right. The dark colour
        // passed to the painter is far below the 0.6 brightness limit, so only label text counts.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 12; ++x)
                light += image.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
        return light;
    };
    EXPECT_EQ(lightPixelsInLabelColumn(false), 0);
    EXPECT_GT(lightPixelsInLabelColumn(true), 20);
    none.setMeter(0, 0); // no bars: nothing to feed
}

TEST_F(Meters, StripFaderLayoutFollowsStereoAutomixAndPreferences)
{
    // Set before the fader is built, because its wheel state is checked straight after
    // construction.
    root->localprefs->fdrfine->setInt(1);
    root->localprefs->mousewheeloff->setInt(1);
    mFader f(mfStrip);
    EXPECT_FALSE(f.getValueSlider().isScrollWheelEnabled());
    EXPECT_EQ(f.getValueSlider().getName(), "main");
    EXPECT_EQ(f.getAmixSlider().getName(), "auto");
    f.showAmix = true;
    f.setStereoMeter(true);
    f.setBounds(0, 0, 50, 200);
    EXPECT_EQ(f.getBar(0).getBounds(), juce::Rectangle<int>(39, 60, 2, 123));
    EXPECT_EQ(f.getBar(1).getBounds(), juce::Rectangle<int>(42, 60, 2, 123));
    EXPECT_TRUE(f.getAmixSlider().isVisible());
    EXPECT_EQ(f.getAmixSlider().getBounds(), juce::Rectangle<int>(40, 6, 10, 106));
    // The automix bar ends at 12 + 47 = 59, just above the level bars that start at 60, so the two
    // share the column at the right of the fader.
    EXPECT_EQ(f.getAmixBar().getBounds(), juce::Rectangle<int>(40, 12, 2, 47));
    EXPECT_EQ(f.getValueSlider().getBounds(), juce::Rectangle<int>(10, 1, 30, 200));
    EXPECT_EQ(f.getValueSlider().getMouseDragSensitivity(), 400);

    root->localprefs->fdrfine->setInt(0);
    root->localprefs->mousewheeloff->setInt(0);
    f.showAmix = false;
    // No new bounds follow this call, so the hidden automix parts, the wheel and the drag
    // sensitivity must all be up to date without a resize.
    f.setStereoMeter(false);
    EXPECT_FALSE(f.getBar(1).isVisible());
    EXPECT_FALSE(f.getAmixSlider().isVisible());
    EXPECT_EQ(f.getValueSlider().getMouseDragSensitivity(), 164);
    EXPECT_TRUE(f.getValueSlider().isScrollWheelEnabled());

    mFader knob(mfKnobSends);
    EXPECT_EQ(knob.getValueSlider().getName(), "knob");
    knob.setBounds(0, 0, 60, 140);
    EXPECT_EQ(knob.getBar(0).getBounds(), juce::Rectangle<int>(22, 9, 8, 122));
    EXPECT_EQ(knob.getValueSlider().getBounds(), juce::Rectangle<int>(11, 0, 48, 140));
    EXPECT_FALSE(knob.getAmixSlider().isVisible());
}

// Moves the slider with a synchronous notification, as a user's drag would, and looks at the
// selected strip. Binding a parameter also sets the slider, so it is checked separately that
// binding leaves the selection alone.
TEST_F(Meters, FaderMoveSelectsItsStripWithChannelFaderMove)
{
    for (bool selects : {true, false})
    {
        root->localprefs->autosel[1]->setInt(selects ? 1 : 0);
        // Starts at 0, so a selection of strip index 5 can be told apart from none.
        local->chan->selidx->setInt(0);
        mFader f(mfStrip);
        f.setSize(40, 200);
        Cparam* fader = root->ch[5]->mix->fader;
        fader->setInt(100);
        f.setParam(fader);
        EXPECT_EQ(f.getValueSlider().getMaximum(), 1023.0);
        EXPECT_EQ(f.getValueSlider().getValue(), 100.0);
        EXPECT_EQ(local->chan->selidx->getInt(), 0) << "binding selects nothing";

        f.getValueSlider().setValue(700.0, juce::sendNotificationSync);
        EXPECT_EQ(fader->getInt(), 700);
        EXPECT_EQ(local->chan->selidx->getInt(), selects ? 5 : 0);
    }

    // A fader bound to a parameter that is no strip fader selects nothing.
    root->localprefs->autosel[1]->setInt(1);
    // The preference is on and the send belongs to strip index 5, so a selection made for any
    // parameter of a strip would turn this 3 into a 5.
    local->chan->selidx->setInt(3);
    mFader send(mfKnobSends);
    send.setParam(root->ch[5]->mix->send[0]->level);
    send.getValueSlider().setValue(20.0, juce::sendNotificationSync);
    EXPECT_EQ(local->chan->selidx->getInt(), 3);
}

// The slider has three thumbs: the middle one carries the weight, and the outer two stay at 0 and
// at the last position. Moving an outer one has to snap back.
TEST_F(Meters, AutomixSliderMovesOnlyItsMiddleThumb)
{
    mFader f(mfStrip);
    f.setSize(40, 200);
    Cparam* weight = root->ch[2]->automix->weight;
    f.setAmixParam(weight);
    // Positions count from 0, so the highest is one less than the number of steps.
    const double last = weight->getNumSteps() - 1;
    EXPECT_EQ(f.getAmixSlider().getMaximum(), last);

    // Hidden, the slider writes nothing.
    const int before = weight->getInt();
    f.getAmixSlider().setValue(last / 2, juce::sendNotificationSync);
    EXPECT_EQ(weight->getInt(), before);

    f.showAmix = true;
    // Setting showAmix is just a flag; the layout has to run before the slider becomes visible and
    // may write.
    f.resized();
    f.getAmixSlider().setValue(3.0, juce::sendNotificationSync);
    EXPECT_EQ(weight->getInt(), 3);
    f.getAmixSlider().setMinValue(2.0, juce::sendNotificationSync);
    EXPECT_EQ(f.getAmixSlider().getMinValue(), 0.0);
    EXPECT_EQ(f.getAmixSlider().getMaxValue(), last);
}

// Pressed and dragged through its window's peer as the mouse does: a press anywhere on the automix slider moves
// nothing, and a drag moves the middle thumb by the pointer's travel, positions = pixels x (steps - 1) / track length
// (within one), never to the pointer, with one record a position; the wheel still steps it by one.
TEST_F(Meters, AutomixSliderFollowsThePointersTravelAndNeverJumps)
{
    // Collects the records that parameter changes produce, so the test can count them as well as
    // read the final value.
    corvel::test::RecordingSink sink;
    mFader f(mfStrip);
    f.showAmix = true;
    f.setBounds(0, 0, 47, 300);
    Cparam* weight = root->ch[2]->automix->weight;
    juce::DocumentWindow window("automix", juce::Colours::black, 0, true);
    // Non-owned, because the fader is a local variable; the window must not delete it.
    window.setContentNonOwned(&f, true);
    window.setVisible(true);
    juce::Slider& s = f.getAmixSlider();
    f.setAmixParam(weight);
    const double last = weight->getNumSteps() - 1;
    // The length of the track in pixels. Position 0 lies at the bottom and y grows downwards, so
    // the difference is positive.
    const double track = s.getPositionOfValue(0.0) - s.getPositionOfValue(last);
    ASSERT_GT(track, 50.0);
    const float x = static_cast<float>(s.getWidth()) / 2.0f;
    juce::int64 clock = juce::Time::currentTimeMillis();
    // A press at `from` (pixels from the slider's top), a move of `by` pixels one pixel at a time, a release.
    const auto drag = [&](float from, int by)
    {
        const auto at = [&](float y) { return window.getLocalPoint(&s, juce::Point<float>(x, y)); };
        const juce::ModifierKeys down(juce::ModifierKeys::leftButtonModifier);
        // A second between drags keeps JUCE from taking one press and the next as a double click.
        clock += 1000;
        auto* peer = window.getPeer();
        const auto send = [&](float y, juce::ModifierKeys mods)
        {
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at(y), mods,
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                   clock++);
        };
        send(from, down);
        // One event per pixel, so the slider sees a gradual drag; a single long move would not
        // show whether positions are skipped.
        for (int p = 1; p <= std::abs(by); ++p)
            send(from + static_cast<float>(by > 0 ? p : -p), down);
        // The release carries no button modifier, which is what ends the drag.
        send(from + static_cast<float>(by), juce::ModifierKeys());
    };
    // Counts the records for the weight since the last take. Records of other parameters are
    // ignored.
    const auto weightRecords = [&]
    {
        size_t n = 0;
        for (const sMSG& r : sink.take())
            n += r.ptr == weight ? 1 : 0;
        return n;
    };

    struct Case
    {
        const char* what;
        float fromThumb; // where the press lands, in pixels below the thumb
        int by;          // the pointer's travel, downwards positive
    };
    const Case cases[] = {
        {"a press 20 px above the thumb", -20.0f, 0},
        {"a press 20 px above the thumb and a 1-px move", -20.0f, -1},
        {"a press on the thumb and 20 px up", 0.0f, -20},
        {"a press 30 px below the thumb and 20 px down", 30.0f, 20},
        {"a press at the top and 40 px down", -1000.0f, 40},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        weight->setInt(24);
        // Bound again so that the slider picks up the 24 just set. The take that follows drops any
        // records made by this preparation, so that the count covers the drag alone.
        f.setAmixParam(weight);
        sink.take();
        const float thumb = static_cast<float>(s.getPositionOfValue(24.0));
        // Keeps the press inside the slider: the -1000 of the last row becomes 1, just below its
        // top.
        drag(juce::jlimit(1.0f, static_cast<float>(s.getHeight() - 2), thumb + c.fromThumb), c.by);
        // Downward travel lowers the value. With half a position per pixel, 20 px up would lead
        // from 24 to 34, wherever the press landed; the result is kept within the track.
        const double expected = juce::jlimit(0.0, last, 24.0 - c.by * last / track);
        EXPECT_NEAR(weight->getInt(), expected, 1.0);
        if (c.by == 0)
        {
            EXPECT_EQ(weight->getInt(), 24) << "a press alone moves nothing";
        }
        // As many records as positions travelled: a repeated value would give more, a skipped
        // position fewer.
        EXPECT_EQ(weightRecords(), static_cast<size_t>(std::abs(weight->getInt() - 24))) << "one record a position";
        EXPECT_EQ(s.getMinValue(), 0.0);
        EXPECT_EQ(s.getMaxValue(), last);
    }

    // A small wheel tick up: one position, one record.
    weight->setInt(24);
    f.setAmixParam(weight);
    sink.take();
    juce::MouseWheelDetails tick{0.0f, 0.05f, false, false, false};
    const juce::Point<float> over(x, 20.0f);
    s.mouseWheelMove(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), over, juce::ModifierKeys(),
                                      1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &s, &s, juce::Time::getCurrentTime(), over,
                                      juce::Time::getCurrentTime(), 0, false),
                     tick);
    EXPECT_EQ(weight->getInt(), 25);
    EXPECT_EQ(weightRecords(), 1u);
    window.clearContentComponent();
}
} // namespace
