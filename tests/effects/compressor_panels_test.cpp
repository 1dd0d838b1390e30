// The Prenta, Halden and Dunmor compressor panels: which parameter each knob and switch shows on every algorithm and
// side, the side and M/S buttons, the needle positions from the effect meter record, the Prenta ratio group with ALL
// and the IN/OUT pair, that records and openings write neither Ratio nor On, and a screenshot of every algorithm and
// side.
#include "panel_fixture.h"

#include "effects/fxhaldencomp.h"
#include "effects/fxprentacomp.h"

#include <set>

namespace corvel::test
{
namespace
{
struct Placement
{
    int alg, layer;
    std::vector<std::pair<juce::Point<int>, int>> controls; // place -> parameter index
    juce::Point<int> sideButton;                            // the visible side or M/S button; {-1, -1} for none
};

const Placement placements[] = {
    {53, 0, {{{89, 59}, 1}, {{250, 59}, 2}, {{402, 36}, 3}, {{402, 123}, 4}, {{682, 108}, 0}}, {-1, -1}},
    {54, 0, {{{89, 59}, 1}, {{250, 59}, 2}, {{402, 36}, 3}, {{402, 123}, 4}, {{682, 108}, 0}}, {0, 0}},
    {54, 1, {{{89, 59}, 7}, {{250, 59}, 8}, {{402, 36}, 9}, {{402, 123}, 10}, {{682, 108}, 6}}, {0, 0}},
    {48,
     0,
     {{{307, 52}, 1}, {{435, 52}, 2}, {{545, 48}, 3}, {{408, 160}, 4}, {{651, 56}, 5}, {{537, 160}, 6}, {{62, 80}, 0}},
     {-1, -1}},
    {49,
     0,
     {{{307, 52}, 1}, {{435, 52}, 2}, {{545, 48}, 3}, {{408, 160}, 4}, {{651, 56}, 5}, {{537, 160}, 6}, {{62, 80}, 0}},
     {25, 10}},
    {49,
     1,
     {{{307, 52}, 7},
      {{435, 52}, 8},
      {{545, 48}, 9},
      {{408, 160}, 10},
      {{651, 56}, 11},
      {{537, 160}, 12},
      {{62, 80}, 0}},
     {25, 10}},
    {50,
     0,
     {{{307, 52}, 1}, {{435, 52}, 2}, {{545, 48}, 3}, {{408, 160}, 4}, {{651, 56}, 5}, {{537, 160}, 6}, {{62, 80}, 0}},
     {18, 8}},
    {50,
     1,
     {{{307, 52}, 8},
      {{435, 52}, 9},
      {{545, 48}, 10},
      {{408, 160}, 11},
      {{651, 56}, 12},
      {{537, 160}, 13},
      {{62, 80}, 7}},
     {18, 8}},
    {51, 0, {{{192, 103}, 1}, {{520, 103}, 2}, {{594, 36}, 4}, {{99, 128}, 0}, {{642, 128}, 3}}, {-1, -1}},
    {52, 0, {{{192, 103}, 1}, {{520, 103}, 2}, {{594, 36}, 4}, {{99, 128}, 0}, {{642, 128}, 3}}, {74, 68}},
    {52, 1, {{{192, 103}, 6}, {{520, 103}, 7}, {{594, 36}, 9}, {{99, 128}, 5}, {{642, 128}, 8}}, {74, 68}},
};

// Every panel's side and M/S button places.
const juce::Point<int> sideButtonPlaces[] = {{0, 0}, {18, 8}, {25, 10}, {74, 68}};

// The needle's place and its local element by algorithm.
juce::Point<int> needleOf(int alg)
{
    return alg >= 53 ? juce::Point<int>{549, 76} : (alg >= 51 ? juce::Point<int>{334, 72} : juce::Point<int>{145, 61});
}
Cparam* vuOf(int alg, int slot)
{
    return alg >= 53 ? local->effects[slot]->fxprentacomp_vu : local->effects[slot]->fxhaldencomp_vu;
}

constexpr juce::Point<int> ratioPlace[4] = {{504, 143}, {504, 110}, {504, 77}, {504, 44}};
constexpr juce::Point<int> allPlace{682, 75}, inPlace{682, 108}, outPlace{682, 141};
} // namespace

class CompressorPanelTest : public PanelTest
{
protected:
    FxButton* buttonAt(juce::Point<int> at) const { return panel->widgetAs<FxButton>(rowAt(at.x, at.y)); }
    bool lit(juce::Point<int> at) const { return buttonAt(at)->getToggleState(); }
    // The lit ratio buttons as text, "4 8 12 20" order, e.g. "-8--".
    std::string ratioLights() const
    {
        std::string s;
        for (int i = 0; i < 4; ++i)
            s += lit(ratioPlace[i]) ? "48TZ"[i] : '-';
        return s + (lit(allPlace) ? "A" : "-");
    }
    void press(juce::Point<int> at)
    {
        click(*buttonAt(at));
        pump();
    }
    // Pumps the records and returns those of effect parameters (what the mixer would be sent), beyond `expected`.
    std::vector<const void*> pumpEffectWrites(std::multiset<const void*> expected = {})
    {
        std::vector<const void*> extra;
        for (auto records = sink.take(); !records.empty(); records = sink.take())
            for (sMSG& r : records)
            {
                if (r.op == 21)
                {
                    auto it = expected.find(r.ptr);
                    if (it != expected.end())
                        expected.erase(it);
                    else
                        extra.push_back(r.ptr);
                }
                panel->processMessage(&r);
            }
        return extra;
    }
};

TEST_F(CompressorPanelTest, KnobsAndSwitchesShowTheShownSideAndOnlyTheirAlgorithmShowsASideOrMsButton)
{
    for (const Placement& c : placements)
    {
        SCOPED_TRACE("alg " + std::to_string(c.alg) + " side " + std::to_string(c.layer));
        open(c.alg, c.layer, 2);
        for (const auto& [at, index] : c.controls)
            EXPECT_EQ(indexAt(at.x, at.y, 2), index) << at.toString();
        for (juce::Point<int> at : sideButtonPlaces)
        {
            const int row = rowAt(at.x, at.y);
            if (row < 0 || panel->widgetAs<FxButton>(row) == nullptr)
                continue;
            const bool shown = at == c.sideButton;
            EXPECT_EQ(panel->getWidget(row)->isVisible(), shown) << at.toString();
            EXPECT_EQ(panel->getBound(row), shown ? fxlayerOf(2) : nullptr) << at.toString();
        }
        const juce::Point<int> needle = needleOf(c.alg);
        EXPECT_EQ(panel->getBound(rowAt(needle.x, needle.y)), vuOf(c.alg, 2));
    }
}

TEST(VintageVuPosition, ScalesTheMeterValueAndStartsAtOne)
{
    struct Case
    {
        int value;
        double scale;
        int positions, expected;
    };
    for (const Case& c :
         {Case{0, 34.1333, 22, 1}, Case{60, 34.1333, 22, 1}, Case{61, 34.1333, 22, 2}, Case{1229, 34.1333, 22, 21},
          Case{1300, 34.1333, 22, 22}, Case{32767, 34.1333, 22, 22}, Case{-32768, 34.1333, 22, 1},
          Case{63, 32.5, 32, 1}, Case{64, 32.5, 32, 2}, Case{1954, 32.5, 32, 31}, Case{32767, 32.5, 32, 32}})
        EXPECT_EQ(vintageVuPosition(static_cast<int16_t>(c.value), c.scale, c.positions), c.expected)
            << c.value << " at " << c.scale;
}

TEST_F(CompressorPanelTest, NeedlesFollowTheirSidesMeterValueWithinTheirElementsRange)
{
    struct Case
    {
        int alg, layer;
        int16_t value;
        int position; // also the needle's frame
    };
    for (const Case& c : {Case{48, 0, 0, 1}, Case{48, 0, 32767, 21}, Case{51, 0, 61, 2}, Case{52, 1, 32767, 21},
                          Case{53, 0, 0, 1}, Case{53, 0, 32767, 31}, Case{54, 1, 64, 2}, Case{49, 1, 61, 2}})
    {
        SCOPED_TRACE("alg " + std::to_string(c.alg) + " side " + std::to_string(c.layer));
        open(c.alg, c.layer);
        // The other side's value must not move the needle.
        std::vector<int16_t> block(effectMeterValues, 0);
        block[static_cast<size_t>(2 + c.layer)] = c.value;
        block[static_cast<size_t>(3 - c.layer)] = 20000;
        meter(0, block);
        EXPECT_EQ(vuOf(c.alg, 0)->getInt(), c.position);
        const juce::Point<int> at = needleOf(c.alg);
        EXPECT_EQ(panel->widgetAs<FxRotary>(rowAt(at.x, at.y))->getFrame(), c.position);
    }

    // A needle is a display: it takes no drag.
    open(48);
    EXPECT_FALSE(panel->widgetAs<FxRotary>(rowAt(145, 61))->getChildComponent(0)->isEnabled());
}

TEST_F(CompressorPanelTest, RatioButtonsAllAndInOutWorkAsOneGroup)
{
    open(53);
    pump();
    EXPECT_EQ(ratioLights(), "4----") << "the catalogue's ratio 4";

    // The mixer's ALL lights every button; switching ALL off selects 20 alone.
    par(5)->setInt(Cfxprentacomp::ratioAll);
    pump();
    EXPECT_EQ(ratioLights(), "48TZA");
    press(allPlace);
    EXPECT_EQ(par(5)->getInt(), Cfxprentacomp::ratioTwenty);
    EXPECT_EQ(ratioLights(), "---Z-");

    // The only lit button clicked stays lit and keeps the ratio; another one selects its ratio alone.
    press(ratioPlace[3]);
    EXPECT_EQ(par(5)->getInt(), 3);
    EXPECT_EQ(ratioLights(), "---Z-");
    press(ratioPlace[1]);
    EXPECT_EQ(par(5)->getInt(), 1);
    EXPECT_EQ(ratioLights(), "-8---");

    // ALL on, then one of its buttons off: the ratio stays ALL and three stay lit; on again, all four.
    press(allPlace);
    EXPECT_EQ(par(5)->getInt(), Cfxprentacomp::ratioAll);
    EXPECT_EQ(ratioLights(), "48TZA");
    press(ratioPlace[2]);
    EXPECT_EQ(par(5)->getInt(), Cfxprentacomp::ratioAll);
    EXPECT_EQ(ratioLights(), "48-ZA");
    press(ratioPlace[2]);
    EXPECT_EQ(ratioLights(), "48TZA");

    // OUT switches the effect off and lights alone; IN brings both back.
    ASSERT_EQ(par(0)->getInt(), 1);
    EXPECT_TRUE(lit(inPlace));
    EXPECT_FALSE(lit(outPlace));
    press(outPlace);
    EXPECT_EQ(par(0)->getInt(), 0);
    EXPECT_FALSE(lit(inPlace));
    EXPECT_TRUE(lit(outPlace));
    press(inPlace);
    EXPECT_EQ(par(0)->getInt(), 1);
    EXPECT_TRUE(lit(inPlace));
    EXPECT_FALSE(lit(outPlace));

    // The mixer switching the effect off lights OUT.
    par(0)->setInt(0);
    pump();
    EXPECT_TRUE(lit(outPlace));
}

TEST_F(CompressorPanelTest, RecordsOpeningsAndSideSwitchesWriteNeitherRatioNorOn)
{
    // The mixer's ALL, then another ratio: the buttons follow and nothing is written back.
    open(53);
    pump();
    for (int r : {Cfxprentacomp::ratioAll, 2, Cfxprentacomp::ratioAll, 0})
    {
        par(5)->setInt(r);
        EXPECT_TRUE(pumpEffectWrites({par(5)}).empty()) << "ratio " << r;
        EXPECT_EQ(par(5)->getInt(), r);
    }

    // A stale ALL element from an earlier panel of the slot: the new panel shows the ratio and writes nothing.
    panel.reset();
    par(5)->setInt(1);
    local->effects[0]->fxbtn[Cfxprentacomp::allButton]->setInt(1);
    local->effects[0]->fxbtn[0]->setInt(1);
    sink.take();
    auto content = makeEffectContent(53);
    panel.reset(dynamic_cast<FxPanel*>(content.release()));
    panel->setParams(0, 0, 53);
    EXPECT_TRUE(pumpEffectWrites().empty());
    EXPECT_EQ(par(5)->getInt(), 1);
    EXPECT_EQ(ratioLights(), "-8---");

    // The dual compressor switched from side A at ALL to side B at 12, and back.
    open(54);
    par(5)->setInt(Cfxprentacomp::ratioAll);
    par(11)->setInt(2);
    par(6)->setInt(0);
    pumpEffectWrites({par(5), par(11), par(6)});
    EXPECT_EQ(ratioLights(), "48TZA");
    EXPECT_FALSE(lit(outPlace));
    for (int layer : {1, 0, 1})
    {
        fxlayerOf(0)->setInt(layer);
        panel->setParams(0, layer, 54);
        EXPECT_TRUE(pumpEffectWrites().empty()) << "side " << layer;
    }
    EXPECT_EQ(ratioLights(), "--T--");
    EXPECT_TRUE(lit(outPlace)) << "side B is off";
    EXPECT_EQ(par(5)->getInt(), Cfxprentacomp::ratioAll);
    EXPECT_EQ(par(6)->getInt(), 0);

    // Online, after a type change the slot holds zeros: the panel opens on On OFF, then the mixer's On and ALL
    // arrive before the panel's own records are handled. Nothing is written back, and the panel shows the mixer's.
    open(53);
    par(0)->setInt(0);
    par(5)->setInt(0);
    sink.take();
    panel->setParams(0, 0, 53);
    par(0)->setInt(1);
    par(5)->setInt(Cfxprentacomp::ratioAll);
    EXPECT_TRUE(pumpEffectWrites({par(0), par(5)}).empty());
    EXPECT_EQ(par(0)->getInt(), 1);
    EXPECT_EQ(par(5)->getInt(), Cfxprentacomp::ratioAll);
    EXPECT_TRUE(lit(inPlace));
    EXPECT_FALSE(lit(outPlace));
    EXPECT_EQ(ratioLights(), "48TZA");
}

TEST_F(CompressorPanelTest, LegendsByAlgorithm)
{
    struct Case
    {
        int alg;
        const char* legend; // null: none
        juce::Point<int> at;
    };
    for (const Case& c :
         {Case{48, "HaldenComp_Stereo_png", {22, 164}}, Case{49, "HaldenComp_MS_png", {22, 173}},
          Case{50, "HaldenComp_Dual_png", {22, 173}}, Case{51, "DunmorCompressor_StereoLegend_png", {74, 10}},
          Case{53, "PrentaCompressor_StereoLegend_png", {0, 0}}})
    {
        open(c.alg);
        const juce::Image shot = paintComponent(*panel);
        expectImageAt(shot, corvel::getImage(c.legend), c.at.x, c.at.y, c.legend);
        if (c.alg >= 53)
            expectImageAt(shot, corvel::getImage("PrentaCompressor_ButtonDown_png"), 682, 42, "the lit lamp above ALL");
    }
    // The dual Dunmor shows no legend where the stereo one has it.
    open(52);
    const juce::Image shot = paintComponent(*panel);
    const juce::Image face = corvel::getImage("DunmorCompressor_Background_png");
    EXPECT_EQ(argb(shot, 74 + 48, 10 + 14), argb(face, 74 + 48, 10 + 14));
}

TEST_F(CompressorPanelTest, ScreenshotsOfEveryCompressorAlgorithmAndSide)
{
    ScopedDefaultLook look;
    for (const Placement& c : placements)
    {
        const juce::Image shot = shoot(c.alg, c.layer, static_cast<int>(c.controls.size()) + 1,
                                       [&]
                                       {
                                           fxlayerOf(0)->setInt(c.layer);
                                           vuOf(c.alg, 0)->setInt(c.alg >= 53 ? 12 : 9);
                                           for (const auto& [at, index] : c.controls)
                                               if (Cparam* p = par(index); p->getNumSteps() > 2)
                                                   p->setInt(p->getNumSteps() / 3 + index % 4);
                                       });
        if (c.sideButton.x >= 0)
        {
            const FxButton* side = panel->widgetAs<FxButton>(rowAt(c.sideButton.x, c.sideButton.y));
            EXPECT_EQ(side->getToggleState(), c.layer == 1);
            expectImageAt(shot, c.layer == 1 ? side->getDownImage() : side->getNormalImage(), c.sideButton.x,
                          c.sideButton.y, "side button");
        }
    }
}
} // namespace corvel::test
