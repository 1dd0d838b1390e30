// The modulation delay panel: its readout's modes on worked examples, the widget at each place and its parameter,
// the LED button rows of Factor, Serial and Rtype through a record pump (a click sends only the enumeration, the lit
// button of a group stays lit), the reverb type's text row, opening without a word to the mixer, and a screenshot.
#include "green7seg_text.h"
#include "panel_fixture.h"

#include "effects/fxmoddelay.h"

namespace corvel::test
{
namespace
{
constexpr int modd = 19;
constexpr int factor = 1, serial = 7, rtype = 8;

class ModDelayTest : public PanelTest
{
protected:
    Cfxmoddelay& openModd() { return static_cast<Cfxmoddelay&>(open(modd)); }
    // A record from the mixer for effect parameter `index`, set to `value` first.
    void fromMixer(int index, int value)
    {
        par(index)->setInt(value);
        sink.take();
        sMSG r = makeRecord('N', ntFxparams, 0, par(index));
        panel->processMessage(&r);
    }
    FxButton& led(int b) const { return *panel->widgetAs<FxButton>(Cfxmoddelay::firstLed + b); }
    GreenReadout& readout(int r) const { return *panel->widgetAs<GreenReadout>(Cfxmoddelay::firstReadout + r); }
    // The lit LED buttons, as the local switches hold them and as the buttons show them.
    std::string lit() const
    {
        std::string s;
        for (int b = 0; b < Cfxmoddelay::ledButtons; ++b)
        {
            const int element = local->effects[0]->fxbtn[b]->getInt();
            s += element != (led(b).getToggleState() ? 1 : 0) ? '?' : element != 0 ? '*' : '.';
        }
        return s;
    }
    // Whether the screenshot shows text row `row` of the reverb types.
    static bool showsTextRow(const juce::Image& shot, int row)
    {
        const juce::Image text = corvel::getImage("ModulationDelay_ModeText_png");
        const int h = text.getHeight() / 3;
        int differing = 0, opaque = 0;
        for (int x = 0; x < text.getWidth(); ++x)
            for (int y = 0; y < h; ++y)
                if (text.getPixelAt(x, row * h + y).getAlpha() == 255)
                {
                    ++opaque;
                    differing +=
                        argb(shot, Cfxmoddelay::textX + x, Cfxmoddelay::textY + y) == argb(text, x, row * h + y) ? 0
                                                                                                                 : 1;
                }
        return opaque > 0 && differing == 0;
    }
};
} // namespace

TEST(ModDelayReadout, ModesTurnValuesIntoCells)
{
    struct Case
    {
        int mode;
        float value;
        const char* text;
    };
    for (const Case& c : {Case{2, 50.0f, "50.00"},  // Time 50 ms: all four cells
                          Case{2, 300.0f, " 300"},  // from 100 on without decimals
                          Case{2, 1.07f, " 1.07"},  // Speed
                          Case{2, 0.5f, " 0.50"},   // the zero before the point stays
                          Case{1, 5.0f, "  5.0"},   // Decay: one decimal
                          Case{1, 0.1f, "  0.1"},   //
                          Case{1, 150.0f, " 150"},  //
                          Case{3, 12.6f, "  13"},   // whole numbers, rounded half up
                          Case{3, -4.0f, "-  0"},   // a negative result shows as 0 with the minus
                          Case{2, 3000.0f, "3000"}, // the longest delay
                          Case{7, -3.0f, "-  0"},   // no such mode: only the sign
                          Case{0, 42.0f, "   0"}})  //
    {
        Cmoddel7seg r(c.mode);
        r.set(c.value);
        EXPECT_EQ(shownText(r), c.text) << "mode " << c.mode << " value " << c.value;
    }
    Cmoddel7seg big(3);
    big.set(123456.0f);
    EXPECT_EQ(big.getNumber(), GreenReadout::largest);
    big.set(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(shownText(big), "   0") << "a value that is no number shows 0";
}

TEST_F(ModDelayTest, PlacesEachIndexWhereTheFaceLabelsIt)
{
    Cfxmoddelay& p = openModd();
    EXPECT_EQ(p.getWidgetCount(), Cfxmoddelay::knobs + Cfxmoddelay::readouts + Cfxmoddelay::ledButtons);
    struct Place
    {
        int index, x, y;
    };
    for (const Place& k :
         {Place{0, 48, 130}, Place{2, 121, 130}, Place{3, 195, 130}, Place{4, 268, 130}, Place{5, 384, 130},
          Place{6, 457, 130}, Place{9, 573, 130}, Place{10, 646, 130}, Place{11, 86, 30}, Place{12, 610, 30},
          // the readouts of Time, Speed and Decay
          Place{0, 342, 62}, Place{6, 422, 62}, Place{9, 496, 62}})
        EXPECT_EQ(indexAt(k.x, k.y), k.index) << "at " << k.x << ", " << k.y;
    EXPECT_EQ(p.getWidget(rowAt(48, 130))->getBounds(), juce::Rectangle<int>(48, 130, 55, 50)) << "one knob frame";
    EXPECT_EQ(p.getWidget(rowAt(342, 62))->getBounds(), juce::Rectangle<int>(342, 62, 48, 18));
    EXPECT_EQ(readout(0).getMode(), 2);
    EXPECT_EQ(readout(1).getMode(), 2);
    EXPECT_EQ(readout(2).getMode(), 1);

    // LED button b on local switch b: Factor's four on the upper row, Serial and Rtype's three on the lower.
    const juce::Point<int> leds[] = {{170, 25}, {202, 25}, {234, 25}, {266, 25},
                                     {170, 57}, {202, 57}, {234, 57}, {266, 57}};
    for (int b = 0; b < Cfxmoddelay::ledButtons; ++b)
    {
        const int row = rowAt(leds[b].x, leds[b].y);
        ASSERT_EQ(row, Cfxmoddelay::firstLed + b);
        EXPECT_EQ(p.getBound(row), local->effects[0]->fxbtn[b]);
        EXPECT_EQ(p.getWidget(row)->getBounds().getWidth(), 26);
        EXPECT_EQ(p.getWidget(row)->getBounds().getHeight(), 20) << "half the off-and-on image";
    }
    for (int row = 0; row < p.getWidgetCount(); ++row)
        for (int e : {factor, serial, rtype})
            EXPECT_NE(p.getBound(row), par(e)) << "the enumerations show only through the LED buttons";
}

TEST_F(ModDelayTest, KnobsAndReadoutsFollowTheirRecords)
{
    Cfxmoddelay& p = openModd();
    pump();
    par(0)->setInt(49); // 50 ms
    EXPECT_EQ(pump(), 1);
    EXPECT_EQ(shownText(readout(0)), "50.00");
    EXPECT_EQ(p.widgetAs<FxRotary>(0)->getFrame(), FxRotary::frameFor(49, par(0)->getNumSteps(), 65, 1, 0));
    par(0)->setInt(299);
    pump();
    EXPECT_EQ(shownText(readout(0)), " 300");

    // Decay 5 s.
    const float decay = par(9)->getFloat();
    ASSERT_NEAR(decay, 5.0f, 0.05f) << "the catalogue's default";
    fromMixer(9, par(9)->getInt());
    EXPECT_EQ(shownText(readout(2)), "  5.0");

    // Speed: knob 5 and readout B; Damp: knob 7 alone.
    par(6)->setInt(par(6)->getNumSteps() - 1);
    pump();
    EXPECT_EQ(p.widgetAs<FxRotary>(5)->getFrame(), 64);
    EXPECT_EQ(shownText(readout(1)), "10.00");
    par(10)->setInt(par(10)->getNumSteps() - 1);
    EXPECT_EQ(pump(), 1);
    EXPECT_EQ(p.widgetAs<FxRotary>(7)->getFrame(), 64);
}

TEST_F(ModDelayTest, LedRowsAreRadioGroupsThatSendOnlyTheChosenValue)
{
    openModd();
    EXPECT_TRUE(pumpForMixer().empty());
    fromMixer(factor, 0);
    fromMixer(serial, 0);
    fromMixer(rtype, 0);
    EXPECT_TRUE(pumpForMixer().empty());
    EXPECT_EQ(lit(), "*....*..") << "Factor \"1\", Serial \"PAR\", Rtype \"AMB\"";

    // The lit Factor button, clicked, stays lit; Factor stays and nothing is sent.
    click(led(0));
    EXPECT_TRUE(pumpForMixer().empty());
    EXPECT_EQ(par(factor)->getInt(), 0);
    EXPECT_EQ(lit(), "*....*..");

    // "2/3" chooses Factor 2 and darkens the other three.
    click(led(2));
    EXPECT_EQ(pumpForMixer(), std::vector<Cparam*>{par(factor)});
    EXPECT_EQ(par(factor)->getInt(), 2);
    EXPECT_EQ(lit(), "..*..*..");

    // Serial flips with its button; Rtype "CLUB" by its button.
    click(led(4));
    EXPECT_EQ(pumpForMixer(), std::vector<Cparam*>{par(serial)});
    EXPECT_EQ(par(serial)->getInt(), 1);
    click(led(6));
    EXPECT_EQ(pumpForMixer(), std::vector<Cparam*>{par(rtype)});
    EXPECT_EQ(par(rtype)->getInt(), 1);
    EXPECT_EQ(lit(), "..*.*.*.");
    click(led(4));
    EXPECT_EQ(pumpForMixer(), std::vector<Cparam*>{par(serial)});
    EXPECT_EQ(par(serial)->getInt(), 0) << "Serial's one button turns it back to \"PAR\"";

    // The mixer's values move the rows without an answer.
    fromMixer(factor, 3);
    fromMixer(serial, 1);
    EXPECT_TRUE(pumpForMixer().empty());
    EXPECT_EQ(lit(), "...**.*.");
}

TEST_F(ModDelayTest, RtypeFromTheMixerLightsItsButtonAndShowsItsTextRow)
{
    ScopedDefaultLook look;
    Cfxmoddelay& p = openModd();
    fromMixer(rtype, 0);
    pump();
    EXPECT_TRUE(showsTextRow(paintComponent(p), 0)) << "\"AMB\"";

    fromMixer(rtype, 2); // "HALL"
    EXPECT_TRUE(pumpForMixer().empty());
    EXPECT_EQ(p.getReverbType(), 2);
    EXPECT_EQ(lit().substr(5), "..*");
    const juce::Image shot = paintComponent(p);
    EXPECT_TRUE(showsTextRow(shot, 2));
    EXPECT_FALSE(showsTextRow(shot, 0));
}

TEST_F(ModDelayTest, OpeningShowsTheSlotsValuesWithoutARecordToTheMixer)
{
    // Stale switches of an earlier panel of the slot; the slot's values as the mixer last sent them.
    local->effects[0]->fxbtn[0]->setInt(1);
    local->effects[0]->fxbtn[7]->setInt(1);
    root->fx[0]->type->setInt(typeOf(modd));
    par(factor)->setInt(3);
    par(serial)->setInt(1);
    par(rtype)->setInt(1);
    par(0)->setInt(49);
    Cfxmoddelay& p = openModd();
    EXPECT_EQ(p.getReverbType(), 1) << "the text row before any record";
    EXPECT_EQ(shownText(readout(0)), "50.00");
    EXPECT_TRUE(pumpForMixer().empty()) << "opening sends the mixer nothing";
    EXPECT_EQ(lit(), "...**.*.");
    EXPECT_EQ(par(factor)->getInt(), 3);
    EXPECT_EQ(par(serial)->getInt(), 1);
    EXPECT_EQ(par(rtype)->getInt(), 1);

    // Placeholders that the mixer's values replace right after the opening: the mixer's win.
    par(factor)->setInt(0);
    par(rtype)->setInt(0);
    sink.take();
    p.setParams(0, 0, modd);
    par(factor)->setInt(2);
    par(rtype)->setInt(2);
    EXPECT_EQ(pumpForMixer(), (std::vector<Cparam*>{par(factor), par(rtype)})) << "only the mixer's own records";
    EXPECT_EQ(par(factor)->getInt(), 2);
    EXPECT_EQ(par(rtype)->getInt(), 2);
    EXPECT_EQ(lit(), "..*.*..*");
    EXPECT_EQ(p.getReverbType(), 2);
}

TEST_F(ModDelayTest, Screenshot)
{
    ScopedDefaultLook look;
    const juce::Image shot = shoot(modd, 0, Cfxmoddelay::knobs + Cfxmoddelay::ledButtons,
                                   [this]
                                   {
                                       par(0)->setInt(49);
                                       par(factor)->setInt(2);
                                       par(rtype)->setInt(2);
                                   });
    EXPECT_TRUE(showsTextRow(shot, 2));
    const juce::Image face = corvel::getImage("ModulationDelay_Background_png");
    expectReadoutAt(shot, 342, 62, "50.00", face, "Time");
    expectReadoutAt(shot, 496, 62, "  5.0", face, "Decay");
    EXPECT_TRUE(led(2).getToggleState());
}
} // namespace corvel::test
