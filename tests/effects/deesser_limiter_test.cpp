// The de-esser and limiter panels: which parameter each knob, light, button and fader shows by algorithm and mode, the
// right-hand pair re-bound by a mode change, indicator lights that only show, the arc and bar meters' rules from the
// meter record, and a screenshot of every algorithm and mode.
#include "panel_fixture.h"

#include "effects/fxdeesser.h"
#include "effects/fxlimiter.h"

namespace corvel::test
{
namespace
{
// Left pair first, then right pair; the lights below keep the same order, so one index k serves a
// knob and its light.
const juce::Point<int> deesserKnobs[4] = {{108, 50}, {266, 50}, {448, 50}, {604, 50}};
const juce::Point<int> deesserLights[4] = {{167, 80}, {221, 80}, {507, 80}, {561, 80}};

// As a reference cast this throws on a panel of another type; the limiter's helper does the same.
Cfxdeesser& deesser(FxPanel& p)
{
    return dynamic_cast<Cfxdeesser&>(p);
}
Cfxlimiter& limiter(FxPanel& p)
{
    return dynamic_cast<Cfxlimiter&>(p);
}

// Meter element value for a scaled reading just above `g`.
int16_t elementAbove(float g)
{
    // The added 1 makes up for the truncation, so the reading ends above g: 0.9 gives 1845, which
    // scales back to 0.9004. The result must fit 16 bits, which holds for g up to about 15.9.
    return static_cast<int16_t>(g / 0.000488f + 1.0f);
}
} // namespace

TEST_F(PanelTest, DeesserBindsTheRightPairByAlgorithmAndMode)
{
    struct Case
    {
        int alg, mode;
        // Parameter shown by each knob and its light. In the stereo mode of algorithm 42 the right
        // pair repeats 0 and 1; otherwise it has 2 and 3 of its own.
        std::array<int, 4> bands;
        // Parameter 5 is the mode on algorithm 42 but the second gender on 43, where the mode
        // button is hidden. On 42 both gender buttons share parameter 4.
        int gender1, modeButton; // -1: hidden
        std::pair<int, int> legends;
    };
    for (const Case& c : {Case{42, 0, {0, 1, 0, 1}, 4, 5, {2, 3}}, Case{42, 1, {0, 1, 2, 3}, 4, 5, {4, 5}},
                          Case{43, 0, {0, 1, 2, 3}, 5, -1, {0, 1}}})
    {
        // Type and mode are in place before the panel opens, so this covers the binding made at
        // opening; a change on an open panel is left to the next test.
        root->fx[1]->type->setInt(typeOf(c.alg));
        par(5, 1)->setInt(c.mode);
        // Layer 1 must not shift the expected indices: the dual panel shows both sides at once.
        FxPanel& p = open(c.alg, 1, 1);
        const std::string what = "alg " + std::to_string(c.alg) + " mode " + std::to_string(c.mode);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(indexAt(deesserKnobs[k].x, deesserKnobs[k].y, 1), c.bands[size_t(k)]) << what << " knob " << k;
            EXPECT_EQ(indexAt(deesserLights[k].x, deesserLights[k].y, 1), c.bands[size_t(k)]) << what << " light " << k;
        }
        EXPECT_EQ(indexAt(194, 80, 1), 4) << what;
        EXPECT_EQ(indexAt(534, 80, 1), c.gender1) << what;
        EXPECT_EQ(indexAt(366, 80, 1), c.modeButton) << what;
        EXPECT_EQ(deesser(p).legendFrames(), c.legends) << what;
    }
}

TEST_F(PanelTest, DeesserModeChangeLinksOrSeparatesThePairsAndTheLightsOnlyShow)
{
    FxPanel& p = open(42);
    par(5)->setInt(0);
    pump();
    auto knobFrame = [&](int k) { return p.widgetAs<FxRotary>(k)->getFrame(); };
    auto lit = [&](int k) { return p.widgetAs<FxButton>(Cfxdeesser::firstIndicatorRow + k)->getToggleState(); };

    // Stereo: turning the left pair's knobs moves the right pair's.
    par(0)->setInt(35);
    par(1)->setInt(0);
    pump();
    EXPECT_EQ(knobFrame(2), knobFrame(0));
    // Equal frames alone would also pass if neither knob had moved from 0.
    EXPECT_GT(knobFrame(2), 0);
    EXPECT_TRUE(lit(0));
    EXPECT_TRUE(lit(2));
    EXPECT_FALSE(lit(1));
    EXPECT_FALSE(lit(3));

    // Mid-side: the right pair edits LowS and HighS, the legends read M and S.
    par(2)->setInt(0);
    // The right pair gets the reverse of the left pair's pattern, off and on against 35 and 0, so
    // a knob or light still bound to the left pair would show the wrong state.
    par(3)->setInt(50);
    par(5)->setInt(1);
    pump();
    EXPECT_EQ(p.getBound(2), par(2));
    EXPECT_EQ(p.getBound(Cfxdeesser::firstIndicatorRow + 3), par(3));
    EXPECT_EQ(knobFrame(2), 0);
    EXPECT_FALSE(lit(2));
    EXPECT_TRUE(lit(3));
    EXPECT_EQ(deesser(p).legendFrames(), std::pair(4, 5));
    EXPECT_TRUE(p.widgetAs<FxButton>(Cfxdeesser::modeRow)->getToggleState());

    // A click on a light never changes its band, before or after a mode change.
    for (int k = 0; k < 4; ++k)
        click(*p.getWidget(Cfxdeesser::firstIndicatorRow + k));
    // Pumping first gives any write caused by the clicks the chance to take effect before the
    // bands are compared.
    pump();
    EXPECT_EQ(par(0)->getInt(), 35);
    EXPECT_EQ(par(1)->getInt(), 0);
    EXPECT_EQ(par(2)->getInt(), 0);
    EXPECT_EQ(par(3)->getInt(), 50);

    // The mode button switches back to stereo.
    click(*p.getWidget(Cfxdeesser::modeRow));
    EXPECT_EQ(par(5)->getInt(), 0);
    // The click writes the mode at once, but the right pair is bound back to parameters 0 and 1
    // only when the record is handled.
    pump();
    EXPECT_EQ(p.getBound(3), par(1));
    EXPECT_EQ(deesser(p).legendFrames(), std::pair(2, 3));

    // The dual algorithm: two independent gender buttons.
    FxPanel& dual = open(43);
    par(4)->setInt(1);
    // On algorithm 42 a 0 here would link the pairs. The check on row 2 below shows that the dual
    // panel does not read this parameter as a mode.
    par(5)->setInt(0);
    pump();
    EXPECT_TRUE(dual.widgetAs<FxButton>(Cfxdeesser::firstGenderRow)->getToggleState());
    EXPECT_FALSE(dual.widgetAs<FxButton>(Cfxdeesser::firstGenderRow + 1)->getToggleState());
    EXPECT_EQ(dual.getBound(2), par(2)) << "MaleB moves no band";
}

TEST_F(PanelTest, DeesserArcsMoveTheirBoundaryOneLightAtATime)
{
    // The target boundary rises from 0 to 7 as the reading falls; zero and negative readings share
    // the last value with 0.01.
    for (const auto& [g, b] :
         {std::pair{0.95f, 0}, std::pair{0.8f, 1}, std::pair{0.6f, 2}, std::pair{0.4f, 3}, std::pair{0.3f, 4},
          std::pair{0.15f, 5}, std::pair{0.05f, 6}, std::pair{0.01f, 7}, std::pair{0.0f, 7}, std::pair{-1.0f, 7}})
        EXPECT_EQ(Cdeessermtr::targetFor(g), b) << g;

    FxPanel& p = open(43, 0, 2);
    const Cfxdeesser& d = deesser(p);
    auto litLights = [&](int m)
    {
        // One character for each light, light 0 first.
        std::string s;
        for (int j = 0; j < Cdeessermtr::lights; ++j)
            s += d.meter(m).light(j).getLedState() ? '1' : '0';
        return s;
    };
    for (int m = 0; m < 4; ++m)
        EXPECT_EQ(litLights(m), "0000000");

    const int16_t high = elementAbove(0.9f);
    // Arc m reads element 2 + m of the block. The arc starts at boundary 0, which is already the
    // target for 0.9, so nothing moves and no light comes on.
    meter(2, {0, 0, high, 0, 0, 0});
    EXPECT_EQ(litLights(0), "0000000") << "a first high reading from boundary 0";
    EXPECT_EQ(d.meter(0).getBoundary(), 0);

    meter(2, {0, 0, 20, 0, 0, 0}); // 0.0098: the far end
    // The target for so low a reading is 7, but the boundary stops at 6, the index of the last
    // light.
    EXPECT_EQ(d.meter(0).getBoundary(), 6);
    // Coming back from 6 to 0 lights 6 down to 1, and light 0 stays dark. Element 4 is set as well
    // while element 3 stays 0, so arc 1 would light up if it read its neighbour's value.
    meter(2, {0, 0, high, 0, elementAbove(0.35f), 0});
    EXPECT_EQ(litLights(0), "0111111");
    EXPECT_EQ(litLights(1), "0000000") << "element 3 feeds arc 1";
    EXPECT_EQ(d.meter(0).getBoundary(), 0);
    meter(2, {0, 0, elementAbove(0.35f), 0, 0, 0});
    EXPECT_EQ(litLights(0), "0001111");
    meter(2, {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(litLights(0), "0000000");
    // The panel is open on slot 2, so this block for slot 1 must be ignored; if it were taken, arc
    // 3 would move to boundary 0.
    meter(1, {0, 0, high, high, high, high});
    EXPECT_EQ(d.meter(3).getBoundary(), 6) << "another slot's block";
}

TEST_F(PanelTest, LimiterBindsFadersAndSwitchesAndItsBarsLightOnePerStep)
{
    FxPanel& p = open(30, 0, 3);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(indexAt(std::array{181, 262, 417, 493, 569, 645}[size_t(i)], 27, 3), i) << "fader " << i;
    EXPECT_EQ(indexAt(97, 58, 3), 6);
    EXPECT_EQ(indexAt(97, 136, 3), 7);
    // Opposite values, so that swapped bindings of the two switches would fail.
    par(6, 3)->setInt(0);
    par(7, 3)->setInt(1);
    pump();
    EXPECT_TRUE(p.widgetAs<FxButton>(Cfxlimiter::autoGainRow)->getToggleState());
    EXPECT_FALSE(p.widgetAs<FxButton>(Cfxlimiter::linkRow)->getToggleState());

    // One light per 1/192, rounded half up.
    for (const auto& [g, n] :
         {std::pair{0.0f, 0}, std::pair{-0.5f, 0}, std::pair{0.4f / 192, 0}, std::pair{0.6f / 192, 1},
          std::pair{10.0f / 192, 10}, std::pair{19.4f / 192, 19}, std::pair{19.5f / 192, 20}, std::pair{3.0f, 20}})
        EXPECT_EQ(Climitmtr::litFor(g), n) << g * 192;

    const Cfxlimiter& lim = limiter(p);
    // With a scale of 0.000488, 300 reads 0.146, or 28 steps of 1/192, and is capped at 20 lights;
    // 11 reads 0.0054, or 1.03 steps, and gives one.
    meter(3, {0, 0, 300, 11});
    EXPECT_EQ(lim.meter(0).getCount(), 20);
    EXPECT_EQ(lim.meter(1).getCount(), 1);
    int visible = 0;
    for (int j = 0; j < Climitmtr::lights; ++j)
    {
        EXPECT_TRUE(lim.meter(0).light(j).getLedState()) << j;
        EXPECT_EQ(lim.meter(1).light(j).getLedState(), j == 0) << j;
        // The bar switches 20 lights, but only those overlapping its own area can be seen; three
        // lie wholly outside it.
        visible += lim.meter(0).getLocalBounds().intersects(lim.meter(0).light(j).getBounds()) ? 1 : 0;
    }
    EXPECT_EQ(visible, 17);
    meter(3, {0, 0, 0, 0});
    EXPECT_EQ(lim.meter(0).getCount(), 0);
    EXPECT_FALSE(lim.meter(0).light(0).getLedState());
}

TEST_F(PanelTest, ScreenshotsOfTheDeesserInBothModesTheDualDeesserAndTheLimiter)
{
    ScopedDefaultLook look;
    const juce::Image legends = corvel::getImage("button_ABLRMS_png");
    for (const auto& [alg, mode] : {std::pair{42, 0}, std::pair{42, 1}, std::pair{43, 0}})
    {
        // Four knobs, four lights and two gender buttons make ten controls; algorithm 42 adds the
        // mode button.
        const juce::Image shot = shoot(alg, 0, alg == 42 ? 11 : 10,
                                       [&, m = mode]
                                       {
                                           // The mode comes in through an init capture because
                                           // C++17 does not let a lambda capture a structured
                                           // binding by name.
                                           par(5)->setInt(m);
                                           par(0)->setInt(30);
                                           par(3)->setInt(40);
                                           pump();
                                           // The low block must come first: it takes the arcs to
                                           // the far end, and only the way back to 1000, a reading
                                           // of 0.488, switches lights on.
                                           meter(0, {0, 0, 20, 20, 20, 20});
                                           meter(0, {0, 0, 1000, 1000, 1000, 1000});
                                       });
        const auto [left, right] = deesser(*panel).legendFrames();
        const std::string what = "de-esser " + std::to_string(alg) + " mode " + std::to_string(mode);
        // Legend frames are 7 pixels high and stacked, so frame 2 starts at y 14 and frame 3 at y
        // 21.
        expectImageAt(shot, legends, 187, 62, what + " left legend", {0, 7 * left, 34, 7});
        expectImageAt(shot, legends, 527, 62, what + " right legend", {0, 7 * right, 34, 7});
        // Arc 1's light 6 (mirrored: at x 0, y 40 of the arc) is lit over the face.
        const juce::Image led = corvel::getImage("GRLED7hi_png");
        EXPECT_EQ(argb(shot, 282 + 4, 64 + 40 + 4), argb(led, 4, 12)) << what;
        if (alg == 42)
        {
            EXPECT_TRUE(saveArtefactPng(shot, mode == 0 ? "panel-42-stereo.png" : "panel-42-midside.png"));
        }
    }

    const juce::Image shot = shoot(30, 0, 8,
                                   [&]
                                   {
                                       par(0)->setInt(90);
                                       par(6)->setInt(1);
                                       // 100 comes to 9.4 steps and 40 to 3.7, rounded to nine and
                                       // four lights, so light 5 is lit in one bar and dark in the
                                       // other.
                                       meter(0, {0, 0, 100, 40});
                                   });
    const juce::Image led = corvel::getImage("PrecisionLimiter_GRLed_png");
    // Nine lights of bar 0 and four of bar 1.
    EXPECT_EQ(argb(shot, 336 + 5, 34 + 6 * 5 + 2), argb(led, 5, 7)) << "light 5 of bar 0 lit";
    EXPECT_EQ(argb(shot, 363 + 5, 34 + 6 * 5 + 2), argb(led, 5, 2)) << "light 5 of bar 1 dark";
}
} // namespace corvel::test
