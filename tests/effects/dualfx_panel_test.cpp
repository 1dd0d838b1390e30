// The delay + chorus and delay + flanger panel: its readout's modes on worked examples and the cells it paints, the
// knob and readout at each place with its parameter on both algorithms, a record refreshing knob and readout, and a
// screenshot of each algorithm.
#include "green7seg_text.h"
#include "panel_fixture.h"

#include "effects/fxdualfx.h"

namespace corvel::test
{
namespace
{
constexpr int delayChorus = 17, delayFlanger = 18;
constexpr int knobX[Cfxdualfx::knobs] = {37, 94, 151, 208, 266, 323, 380, 437, 495, 552, 609, 667};
constexpr int readoutX[Cfxdualfx::readouts] = {35, 92, 149, 206, 264, 321, 378, 435, 493, 550, 607};

class DualFxTest : public PanelTest
{
protected:
    GreenReadout& readout(int i) const { return *panel->widgetAs<GreenReadout>(Cfxdualfx::firstReadout + i); }
};
} // namespace

TEST(DualFxReadout, ModesTurnValuesIntoCells)
{
    struct Case
    {
        int mode;
        float value;
        const char* text;
    };
    for (const Case& c : {Case{0, 0.0f, " 0.25"},     // Pattern "1/4"
                          Case{0, 5.0f, " 0.75"},     // "3/4"
                          Case{0, 6.0f, " 1.00"},     // "1"
                          Case{0, 12.0f, "-0.75"},    // "3/4X": the cross patterns carry the minus
                          Case{0, 13.0f, "-1.00"},    // "1X"
                          Case{0, 40.0f, "-1.00"},    // beyond the table: its last pattern
                          Case{1, 20000.0f, "20.00"}, // FeedHC in kHz
                          Case{1, 9700.0f, " 9.70"},  //
                          Case{1, 200.0f, " 0.20"},   //
                          Case{2, 300.0f, " 300"},    // Time
                          Case{2, 0.5f, " 0.50"},     // Speed
                          Case{3, 30.0f, "  30"},     // Feedback
                          Case{3, 180.0f, " 180"},    // Phase
                          Case{4, -15.0f, "- 15"},    // Balance
                          Case{4, -60.0f, "- 60"},    // Feed
                          Case{4, -100.0f, "-100"},   //
                          Case{4, 42.0f, "  42"},     // Wave
                          Case{4, 0.0f, "   0"},      //
                          Case{5, -3.0f, "-  0"}})    // no such mode: only the sign
    {
        Cgreen7seg r(c.mode);
        r.set(c.value);
        EXPECT_EQ(shownText(r), c.text) << "mode " << c.mode << " value " << c.value;
    }
}

TEST(DualFxReadout, PaintsItsCellsAndPoints)
{
    Cgreen7seg r(4);
    r.set(-60.0f);
    EXPECT_EQ(r.getBounds(), juce::Rectangle<int>(0, 0, 48, 18));
    expectReadoutAt(paintComponent(r), 0, 0, "- 60", blankImage(48, 18), "the minus, a blank cell, then 60");
    // A probe of the lit cells alone: digit images sit at 12-pixel steps, the lit point after cell 1.
    Cgreen7seg hz(1);
    hz.set(9700.0f);
    const juce::Image khz = paintComponent(hz);
    expectImageAt(khz, corvel::getImage("GreenDigit_9_png"), 12, 0, "cell 1");
    expectImageAt(khz, corvel::getImage("GreenDigit_doton_png"), 23, 16, "the point after cell 1");
    expectReadoutAt(khz, 0, 0, " 9.70", blankImage(48, 18), "9700 Hz");
}

TEST_F(DualFxTest, BothAlgorithmsPlaceKnobAndReadoutOfEachIndex)
{
    for (int alg : {delayChorus, delayFlanger})
    {
        FxPanel& p = open(alg, 0, 2);
        EXPECT_EQ(p.getWidgetCount(), Cfxdualfx::knobs + Cfxdualfx::readouts);
        EXPECT_STREQ(p.faceFor(alg),
                     alg == delayChorus ? "Effects_Devices_DelayAndChorus_png" : "Effects_Devices_DelayAndFlanger_png");
        for (int i = 0; i < Cfxdualfx::knobs; ++i)
        {
            EXPECT_EQ(indexAt(knobX[i], 120, 2), i) << "alg " << alg << " knob " << i;
            EXPECT_EQ(p.getWidget(i)->getBounds(), juce::Rectangle<int>(knobX[i], 120, 44, 44)) << "one frame";
        }
        for (int i = 0; i < Cfxdualfx::readouts; ++i)
        {
            EXPECT_EQ(indexAt(readoutX[i], 70, 2), i) << "alg " << alg << " readout " << i;
            EXPECT_EQ(readout(i).getMode(), Cfxdualfx::readoutMode(i));
        }
        // The defaults as the readouts show them: Time 300 ms, Pattern "1/2", Balance 0.
        EXPECT_EQ(shownText(readout(0)), " 300");
        EXPECT_EQ(shownText(readout(1)), " 0.50");
        EXPECT_EQ(shownText(readout(5)), "   0");
        EXPECT_EQ(shownText(readout(10)), alg == delayChorus ? "   0" : "  40") << "Wave, or Feed";
    }
    EXPECT_EQ(Cfxdualfx::readoutMode(11), -1) << "Mix has no readout";
}

TEST_F(DualFxTest, ARecordRefreshesTheKnobAndTheReadoutOfItsIndex)
{
    FxPanel& p = open(delayChorus);
    pump();
    par(1)->setInt(12); // "3/4X"
    EXPECT_EQ(pump(), 1);
    EXPECT_EQ(shownText(readout(1)), "-0.75");
    EXPECT_EQ(p.widgetAs<FxRotary>(1)->getFrame(), FxRotary::frameFor(12, 14, 65, 1, 0));

    par(5)->setInt(par(5)->getNumSteps() / 2 - 15); // Balance -15
    pump();
    EXPECT_EQ(shownText(readout(5)), "- 15");
    par(2)->setInt(par(2)->getNumSteps() - 1); // FeedHC 20 kHz
    pump();
    EXPECT_EQ(shownText(readout(2)), "20.00");
    EXPECT_EQ(p.widgetAs<FxRotary>(2)->getFrame(), 64);

    par(11)->setInt(0); // Mix: its knob alone
    par(11)->setInt(par(11)->getNumSteps() - 1);
    EXPECT_EQ(pump(), 2);
    EXPECT_EQ(p.widgetAs<FxRotary>(11)->getFrame(), 64);
}

TEST_F(DualFxTest, ScreenshotsOfBothAlgorithms)
{
    ScopedDefaultLook look;
    for (int alg : {delayChorus, delayFlanger})
    {
        const juce::Image shot = shoot(alg, 0, Cfxdualfx::knobs, [this] { par(1)->setInt(12); });
        const juce::Image face = corvel::getImage(panel->faceFor(alg));
        expectReadoutAt(shot, readoutX[0], 70, " 300", face, "Time");
        expectReadoutAt(shot, readoutX[1], 70, "-0.75", face, "Pattern \"3/4X\"");
        expectReadoutAt(shot, readoutX[10], 70, alg == delayChorus ? "   0" : "  40", face, "Wave, or Feed");
    }
}
} // namespace corvel::test
