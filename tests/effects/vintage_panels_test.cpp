// The vintage room and vintage reverb panels: the readout's digits, point and legend on worked examples, its drag
// writing the parameter, the room's meter thresholds, the reverb's ladders, faders by page, Output pair and input
// LEDs, and a screenshot of each page.
#include "panel_fixture.h"

#include "effects/fxvntrev.h"
#include "effects/fxvntroom.h"
#include "effects/val7seg.h"

namespace corvel::test
{
namespace
{
// What a readout shows: a character per cell (' ' blank, '-' minus, a digit), with '.' after the cell the lit point
// follows.
std::string shownText(const Cval7seg& r)
{
    std::string text;
    for (int k = 0; k < 4; ++k)
    {
        const std::string image = r.digitImage(k);
        const std::string cell = image.substr(std::string("Fx_ContentArea_7Seg_").size());
        text += cell == "none_png" ? ' ' : cell == "minus_png" ? '-' : cell[0];
        if (r.getPoint() == k + 1)
            text += '.';
    }
    return text;
}
} // namespace

TEST(VintageReadout, DigitsPointAndLegendByKind)
{
    struct Case
    {
        int kind;
        float value;
        int unit;
        const char* text;
        int legend;
    };
    for (const Case& c : {Case{1, 2.16f, 2, " 2.16", 2},    // Decay
                          Case{1, 0.10f, 2, " 0.10", 2},    // a decay below one second keeps its zero
                          Case{5, -2.5f, 4, "- 2.5", 4},    // Level
                          Case{5, -12.0f, 4, "-12.0", 4},   //
                          Case{5, 0.0f, 4, "  0.0", 4},     // no sign at 0
                          Case{6, 0.75f, 0, " 0.75", 0},    // LoMult: two decimals
                          Case{9, 10400.0f, 3, "10.40", 8}, // HiCut in kHz
                          Case{0, 0.0f, 1, "   0", 1},      // RevDelay 0 ms
                          Case{8, 125.4f, 3, " 125", 3},    // LoCut, whole Hz
                          Case{7, 150.0f, 0, " 150", 0},    // from 100 on without decimals
                          Case{3, -4.0f, 0, "-  0", 0},     // a whole-number kind shows no negative digits
                          Case{12, 55.0f, 0, "   0", 0}})   // no such kind
    {
        Cval7seg r(c.kind);
        r.set(c.value, c.unit);
        EXPECT_EQ(shownText(r), c.text) << "kind " << c.kind << " value " << c.value;
        EXPECT_EQ(r.getLegend(), c.legend) << "kind " << c.kind;
    }
    Cval7seg big(0);
    big.set(123456.0f, 3);
    EXPECT_EQ(big.getDigits(), 9999);
}

TEST(VintageReadout, PaintsCellsPointsAndLegend)
{
    Cval7seg r(1);
    r.set(2.16f, 2);
    const juce::Image shot = paintComponent(r);
    expectImageAt(shot, corvel::getImage("Fx_ContentArea_7Seg_2_png"), 20, 0, "cell 1");
    expectImageAt(shot, corvel::getImage("Fx_ContentArea_7Seg_6_png"), 60, 0, "cell 3");
    expectImageAt(shot, corvel::getImage("Fx_ContentArea_7Seg_dot_png"), 35, 20, "point 2 lit");
    expectImageAt(shot, corvel::getImage("Effect_SI_units_s_png"), 80, 10, "the seconds legend");
}

TEST(VintageRoomMeter, ThresholdsLightFromTheBottomAndRepaintOnlyChanges)
{
    Cvntroommtr m;
    m.setBounds(0, 0, 15, 140);
    EXPECT_EQ(m.getFirstLit(), 20);
    for (const auto& [dB, first] :
         {std::pair{-0.05f, 0}, std::pair{-0.2f, 1}, std::pair{-12.0f, 8}, std::pair{-35.0f, 15}, std::pair{-59.9f, 19},
          std::pair{-60.0f, 20}, std::pair{-90.0f, 20}, std::pair{0.0f, 0}})
    {
        m.setMeter(static_cast<short>(dB * 256.0f));
        EXPECT_EQ(m.getFirstLit(), first) << dB;
        for (int j = 0; j < 20; ++j)
            EXPECT_EQ(m.isLit(j), j >= first) << dB << " LED " << j;
    }
}

TEST_F(PanelTest, VintageRoomBindsReadoutIToParameterIAndFeedsItsMeters)
{
    auto& room = static_cast<Cfxvntroom&>(open(8, 0, 1));
    // Place by place, column by column.
    const int places[12] = {0, 1, 2, 3, 6, 7, 10, 11, 8, 9, 4, 5};
    const int columns[3] = {181, 463, 605}, rows[4] = {20, 67, 114, 161};
    for (int q = 0; q < 12; ++q)
    {
        const int row = rowAt(columns[q / 4], rows[q % 4]);
        ASSERT_GE(row, 0) << q;
        EXPECT_EQ(room.getBound(row), par(places[q], 1)) << "place " << q;
        EXPECT_EQ(room.getWidget(row)->getWidth(), 120);
    }

    // A record re-shows its readout; the drag writes the parameter and the readout waits for the record.
    auto* decay = room.widgetAs<Cval7seg>(1);
    ASSERT_NE(decay, nullptr);
    pump();
    par(1, 1)->setInt(0);
    pump();
    const int shown = decay->getDigits();
    decay->drag.setValue(decay->drag.getValue() + 1.0, juce::sendNotificationSync);
    EXPECT_EQ(par(1, 1)->getInt(), 1);
    EXPECT_EQ(decay->getDigits(), shown) << "not before the record";
    EXPECT_EQ(pump(), 1);
    EXPECT_GT(decay->getDigits(), shown);
    EXPECT_TRUE(decay->drag.getSliderStyle() == juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ(decay->drag.getName(), "Rotary");

    // The slot's values 0, 1, 12 and 13 to the meters at x 53, 72, 104 and 123.
    std::vector<int16_t> block(14, -90 * 256);
    block[0] = 0;
    block[1] = -12 * 256;
    block[12] = -35 * 256;
    block[13] = -60 * 256;
    meter(1, block);
    EXPECT_EQ(room.getMeter(0).getFirstLit(), 0);
    EXPECT_EQ(room.getMeter(1).getFirstLit(), 8);
    EXPECT_EQ(room.getMeter(2).getFirstLit(), 15);
    EXPECT_EQ(room.getMeter(3).getFirstLit(), 20);
    for (int m = 0; m < 4; ++m)
        EXPECT_EQ(room.getMeter(m).getX(), (std::array{53, 72, 104, 123}[static_cast<size_t>(m)]));
}

TEST(VintageReverbLadder, ThresholdsByLadder)
{
    struct Case
    {
        int ladder;
        float value;
        int led;
    };
    for (const Case& c :
         {Case{7, 0.0f, -1}, Case{7, 0.5f, 1}, Case{7, -12.0f, 3}, Case{7, 0.19f, -1}, Case{7, -0.2f, 2},
          Case{7, 10.0f, 0}, Case{7, -20.0f, -1}, Case{0, 4.3f, 0}, Case{0, 2.5f, 6}, Case{0, 0.3f, -1},
          Case{1, 200.0f, 0}, Case{1, -5.0f, 12}, Case{1, -6.0f, -1}, Case{2, 1.0f, 2}, Case{3, 20.0f, 3},
          Case{5, 12000.0f, 2}, Case{6, 50.0f, 2}, Case{4, 0.2f, -1}})
        EXPECT_EQ(vintageLadderLed(c.ladder, c.value), c.led) << "ladder " << c.ladder << " value " << c.value;
    EXPECT_EQ(vintageLadderLed(8, 1.0f), -1);

    // Parameter to ladder; Vintage and Output have none.
    const int ladderOf[10] = {1, 0, 6, -1, -1, 7, 3, 5, 2, 4};
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(vintageLadderOf(p), ladderOf[p]) << p;

    Cledrnd red(0, 16), green(3, 4);
    EXPECT_EQ(red.ledTop(15), 175);
    EXPECT_EQ(green.ledTop(3), 87);
    green.setLit(9);
    EXPECT_EQ(green.getLit(), -1);
}

TEST_F(PanelTest, VintageReverbFadersByPageLaddersOnBothPagesOutputPairAndInputLeds)
{
    auto& rev = static_cast<Cfxvntrev&>(open(9, 0, 2));
    const juce::Point<int> faders[4] = {{159, 10}, {289, 36}, {438, 36}, {587, 36}};
    for (int layer : {0, 1})
    {
        rev.setParams(2, layer, 9);
        const int expected[2][4] = {{1, 8, 9, 2}, {0, 6, 7, 5}};
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(indexAt(faders[j].x, faders[j].y, 2), expected[layer][j]) << "page " << layer << " fader " << j;
    }
    EXPECT_EQ(rev.getWidget(Cfxvntrev::firstFader)->getBounds(), juce::Rectangle<int>(159, 10, 41, 196));

    // Page 1 shown: a page-2 parameter lights its ladder and moves no fader.
    rev.setParams(2, 0, 9);
    pump();
    par(5, 2)->setFloat(-12.0f); // Level
    std::vector<int> offsets;
    for (int j = 0; j < 4; ++j)
        offsets.push_back(rev.widgetAs<FxFader>(Cfxvntrev::firstFader + j)->getCapOffset());
    pump();
    EXPECT_EQ(rev.getLadder(7).getLit(), 3);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(rev.widgetAs<FxFader>(Cfxvntrev::firstFader + j)->getCapOffset(), offsets[static_cast<size_t>(j)]);
    par(5, 2)->setFloat(0.0f);
    pump();
    EXPECT_EQ(rev.getLadder(7).getLit(), -1);
    // Every ladder shows its parameter after the binding.
    for (int p : {0, 1, 2, 6, 7, 8, 9})
        EXPECT_EQ(rev.getLadder(vintageLadderOf(p)).getLit(),
                  vintageLadderLed(vintageLadderOf(p), par(p, 2)->getFloat()))
            << p;

    // The Output pair always lights one LED; Vintage shows its parameter.
    for (int output : {0, 1, 0})
    {
        par(4, 2)->setInt(output);
        pump();
        EXPECT_EQ(rev.widgetAs<FxButton>(Cfxvntrev::outputOn)->getToggleState(), output == 1);
        EXPECT_EQ(rev.widgetAs<FxButton>(Cfxvntrev::outputOff)->getToggleState(), output == 1)
            << "the reversed LED is lit by its on image while Output is 0";
    }
    click(*rev.getWidget(Cfxvntrev::outputOff));
    EXPECT_EQ(par(4, 2)->getInt(), 1) << "either LED of the pair switches Output";
    const int vintage = par(3, 2)->getInt();
    click(*rev.getWidget(Cfxvntrev::vintage));
    pump();
    EXPECT_EQ(par(3, 2)->getInt(), 1 - vintage);
    EXPECT_EQ(rev.widgetAs<FxButton>(Cfxvntrev::vintage)->getToggleState(), vintage == 0);

    // The input LEDs stay dark until a meter record, then light at about -1, -6 and -12 dB of the louder side.
    auto input = [&]
    {
        return std::vector<bool>{rev.widgetAs<FxButton>(Cfxvntrev::inputHigh)->getToggleState(),
                                 rev.widgetAs<FxButton>(Cfxvntrev::inputMid)->getToggleState(),
                                 rev.widgetAs<FxButton>(Cfxvntrev::inputLow)->getToggleState()};
    };
    EXPECT_EQ(input(), (std::vector<bool>{false, false, false}));
    for (const auto& [left, right, lit] :
         {std::tuple{int16_t(-255), int16_t(-9000), std::vector<bool>{true, true, true}},
          std::tuple{int16_t(-9000), int16_t(-256), std::vector<bool>{false, true, true}},
          std::tuple{int16_t(-1536), int16_t(-3071), std::vector<bool>{false, false, true}},
          std::tuple{int16_t(-3072), int16_t(-3072), std::vector<bool>{false, false, false}}})
    {
        meter(2, {left, right});
        EXPECT_EQ(input(), lit) << left << " " << right;
    }
    meter(2, {0, 0});
    rev.setParams(2, 1, 9);
    EXPECT_EQ(input(), (std::vector<bool>{false, false, false})) << "dark again after a binding";
}

TEST_F(PanelTest, ScreenshotsOfTheVintageRoomAndBothVintageReverbPages)
{
    ScopedDefaultLook look;
    const juce::Image room = shoot(8, 0, 0);
    EXPECT_EQ(argb(room, 0, 100), 0xffedededu) << "outline";
    EXPECT_EQ(argb(room, 10, 30), 0xff23262eu) << "fill";
    // The RevDelay readout's units cell shows the parameter's last digit.
    auto* revDelay = panel->widgetAs<Cval7seg>(0);
    const juce::Point<int> at = Cfxvntroom::readoutPlace(0);
    EXPECT_EQ(at, juce::Point<int>(181, 20));
    expectImageAt(room, corvel::getImage(revDelay->digitImage(3)), at.x + 60, at.y, "RevDelay's units");
    expectImageAt(room, corvel::getImage("Fx_ContentArea_Time_png"), 204, 67 + 27, "Decay's label");
    expectImageAt(room, corvel::getImage("Fx_ContentArea_ErLevel_png"), 628, 114 + 27, "ErLevel's label");

    for (int layer : {0, 1})
    {
        const juce::Image rev = shoot(9, layer, 6);
        auto& vrev = static_cast<Cfxvntrev&>(*panel);
        const Cledrnd& decay = vrev.getLadder(0);
        if (decay.getLit() >= 0)
        {
            const juce::Image on = corvel::getImage("VintageReverb_RedLED_On_png");
            EXPECT_EQ(argb(rev, decay.getX() + 4, decay.getY() + decay.ledTop(decay.getLit()) + 4), argb(on, 4, 4));
        }
    }
}
} // namespace corvel::test
