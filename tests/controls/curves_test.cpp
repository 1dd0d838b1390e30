// The curve displays on the real parameter trees: the equaliser drag arithmetic and what the curve draws per state
// and width, the dynamics and gate transfer curves, the envelope corners, the key-filter response, and the
// analyser's scaling, automatic gain, peak hold, palette and spectrogram.
#include "controls/dyngraph.h"
#include "controls/env_curve.h"
#include "controls/eq_curve.h"
#include "controls/rta_curve.h"
#include "controls/time_curve.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// Every test starts from the shared trees with the parameters it touches set explicitly.
class Curves : public testing::Test
{
protected:
    void SetUp() override { initializePfactory(); }

    static juce::Image paintOf(juce::Component& c)
    {
        juce::Image image(juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g(image);
        c.paint(g);
        return image;
    }

    static int countPixels(const juce::Image& image, juce::Colour colour)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt(x, y) == colour ? 1 : 0;
        return n;
    }

    // Pixels of that colour at any coverage of an antialiased stroke over a transparent background.
    static int countStroke(const juce::Image& image, juce::Colour colour)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const juce::Colour c = image.getPixelAt(x, y);
                n += c.getAlpha() > 100 && std::abs(c.getRed() - colour.getRed()) <= 10 &&
                             std::abs(c.getGreen() - colour.getGreen()) <= 10 &&
                             std::abs(c.getBlue() - colour.getBlue()) <= 10
                         ? 1
                         : 0;
            }
        return n;
    }

    // Pixels that differ from the background.
    static int countDrawn(const juce::Image& image, juce::Colour background)
    {
        return image.getWidth() * image.getHeight() - countPixels(image, background);
    }
};

// The output level (dB) that a curve point shows on a graph of height h with `span` dB over the height.
float levelOf(float point, int h, float span)
{
    return -(point - 0.4f) * span / static_cast<float>(h);
}
} // namespace

// ---- Equaliser: drag gestures and edit arithmetic

TEST(EqDrag, MovementsBecomeEdits)
{
    struct Case
    {
        int dx, dy;
        bool qModifier;
        int count;
        sEqEdit first, second;
        bool takeX, takeY;
    };
    const Case cases[] = {
        {10, 0, false, 1, {editFrequency, 10}, {}, true, false},
        {0, 1, false, 0, {}, {}, false, false}, // one pixel vertically is neither applied nor remembered
        {0, 3, false, 1, {editGain, 1}, {}, false, true},
        {0, -5, false, 1, {editGain, -2}, {}, false, true},
        {0, -4, true, 1, {editQ, -2}, {}, false, true},
        {-3, 2, true, 2, {editFrequency, -3}, {editQ, 1}, true, true},
    };
    for (const auto& c : cases)
    {
        sEqEdit out[2];
        bool takeX = false, takeY = false;
        ASSERT_EQ(eqDragEdits(c.dx, c.dy, c.qModifier, out, takeX, takeY), c.count) << c.dx << "," << c.dy;
        EXPECT_EQ(takeX, c.takeX);
        EXPECT_EQ(takeY, c.takeY);
        if (c.count > 0)
        {
            EXPECT_EQ(out[0].kind, c.first.kind);
            EXPECT_EQ(out[0].amount, c.first.amount);
        }
        if (c.count > 1)
        {
            EXPECT_EQ(out[1].kind, c.second.kind);
            EXPECT_EQ(out[1].amount, c.second.amount);
        }
    }
}

TEST(EqDrag, FrequencyStepsCarryTheirFraction)
{
    float carry = 0.0f;
    EXPECT_EQ(eqDragPositions(10.0f, 201.0f / 201.0f, carry), 10);
    EXPECT_EQ(carry, 0.0f);

    int moved = 0;
    for (int i = 0; i < 10; ++i)
        moved += eqDragPositions(1.0f, 201.0f / 402.0f, carry);
    EXPECT_EQ(moved, 5);
    EXPECT_NEAR(carry, 0.0f, 1e-6);

    // Truncation is towards zero both ways, and the remainder keeps its sign.
    carry = 0.0f;
    EXPECT_EQ(eqDragPositions(-3.0f, 0.5f, carry), -1);
    EXPECT_FLOAT_EQ(carry, -0.5f);
}

TEST_F(Curves, EditsActOnTheBandAndTheLowCut)
{
    Cchannel& ch = *root->ch[0];
    Cpeqband& band = *ch.eq->band[1];
    band.f->setInt(100);
    band.g->setFloat(0.0f);
    band.q->setInt(30);
    ch.preamp->hpf->setInt(10);

    const sEqEditTarget target{0, &band, ch.preamp->hpf};
    float carry = 0.0f;
    applyEqEdit(target, 1, editFrequency, 10, 1.0f, carry);
    EXPECT_EQ(band.f->getInt(), 110);
    applyEqEdit(target, 1, editGain, 1, 1.0f, carry); // a 3-pixel drag down: half a dB lower
    EXPECT_FLOAT_EQ(band.g->getFloat(), -0.5f);
    applyEqEdit(target, 1, editGain, -4, 1.0f, carry);
    EXPECT_FLOAT_EQ(band.g->getFloat(), 1.5f);
    applyEqEdit(target, 1, editQ, 3, 1.0f, carry);
    EXPECT_EQ(band.q->getInt(), 33);

    // The low-cut handle of an input channel moves 1.15 times faster and only in frequency.
    carry = 0.0f;
    applyEqEdit(target, 4, editFrequency, 10, 1.0f, carry);
    EXPECT_EQ(ch.preamp->hpf->getInt(), 21);
    EXPECT_NEAR(carry, 0.5f, 1e-5);
    applyEqEdit(target, 4, editGain, 6, 1.0f, carry);
    applyEqEdit(target, 5, editQ, 6, 1.0f, carry);
    EXPECT_EQ(ch.preamp->hpf->getInt(), 21);
    EXPECT_EQ(band.q->getInt(), 33);

    // Values clamp at the ends of their laws.
    applyEqEdit(target, 1, editFrequency, 1000, 1.0f, carry);
    EXPECT_EQ(band.f->getInt(), 200);
    applyEqEdit(target, 1, editGain, -100, 1.0f, carry);
    EXPECT_FLOAT_EQ(band.g->getFloat(), 15.0f);

    // A target without a band changes nothing.
    applyEqEdit(sEqEditTarget{16, nullptr, nullptr}, 1, editFrequency, 10, 1.0f, carry);
}

TEST_F(Curves, HandlesEditTheSelectedStripAndSelectTheirBand)
{
    CeqCurve curve(0, nullptr);
    curve.setSize(201, 100);
    EXPECT_FLOAT_EQ(curve.getPositionsPerPixel(), 1.0f);

    // Bus 1: handle 4 is its fifth band.
    local->chan->selidx->setInt(21);
    Cpeqband& bus5 = *root->ch[21]->eq->band[4];
    bus5.f->setInt(50);
    curve.changeMouseValue(4, editFrequency, 10);
    EXPECT_EQ(bus5.f->getInt(), 60);
    EXPECT_EQ(curve.getSelectedBand(), 4);
    EXPECT_EQ(local->chan->eqband->getInt(), 4);

    // Channel 1: handle 4 is the low cut; a vertical drag changes nothing but still selects band 4.
    local->chan->selidx->setInt(0);
    local->chan->eqband->setInt(0);
    const int hpf = root->ch[0]->preamp->hpf->getInt();
    curve.changeMouseValue(4, editGain, 3);
    EXPECT_EQ(root->ch[0]->preamp->hpf->getInt(), hpf);
    EXPECT_EQ(local->chan->eqband->getInt(), 4);

    // The aux return has four bands: a fifth handle finds nothing to edit.
    local->chan->selidx->setInt(16);
    curve.changeMouseValue(4, editFrequency, 10);
    curve.changeMouseValue(9, editFrequency, 10);
    EXPECT_EQ(curve.getSelectedBand(), 4);
}

TEST_F(Curves, HandleGesturesDragAndWheel)
{
    CeqCurve curve(0, nullptr);
    curve.setSize(201, 100);
    FilterDrag& handle = *curve.getHandle(1);
    auto event = [&](float x, float y, juce::ModifierKeys mods)
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &handle, &handle, juce::Time(), {}, juce::Time(), 1, true);
    };
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys right(juce::ModifierKeys::rightButtonModifier);

    local->chan->selidx->setInt(2);
    local->chan->eqband->setInt(0);
    Cpeqband& band = *root->ch[2]->eq->band[1];
    band.f->setInt(100);
    band.g->setFloat(0.0f);
    band.q->setInt(20);

    handle.mouseDown(event(10, 10, left));
    EXPECT_EQ(local->chan->eqband->getInt(), 1);
    handle.mouseDrag(event(20, 11, left)); // 10 right; one pixel down is kept for later
    EXPECT_EQ(band.f->getInt(), 110);
    EXPECT_FLOAT_EQ(band.g->getFloat(), 0.0f);
    handle.mouseDrag(event(20, 12, left)); // now two pixels down in all: half a dB lower
    EXPECT_FLOAT_EQ(band.g->getFloat(), -0.5f);
    handle.mouseDrag(event(20, 8, right)); // four pixels up with the right button: Q
    EXPECT_EQ(band.q->getInt(), 18);
    handle.mouseUp(event(20, 8, left));

    root->localprefs->mousewheeloff->setInt(1);
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 0.5f;
    handle.mouseWheelMove(event(0, 0, {}), wheel);
    EXPECT_EQ(band.q->getInt(), 18);
    root->localprefs->mousewheeloff->setInt(0);
    handle.mouseWheelMove(event(0, 0, {}), wheel);
    EXPECT_EQ(band.q->getInt(), 19);
    wheel.deltaY = -0.5f;
    handle.mouseWheelMove(event(0, 0, {}), wheel);
    handle.mouseWheelMove(event(0, 0, {}), wheel);
    EXPECT_EQ(band.q->getInt(), 17);
}

TEST_F(Curves, EqStateChoosesTheDrawnSections)
{
    struct Case
    {
        int strip, eqState;
        int lowCutEnd;    // 0: no low-cut curve
        int first, eqEnd; // sections of the equaliser curve
    };
    const Case cases[] = {
        {0, 0, 0, 0, 4}, {0, 1, 0, 0, 4}, {0, 2, 6, 0, 4}, {0, 3, 0, 0, 6}, {16, 1, 0, 0, 4}, {21, 1, 0, 0, 6},
    };
    for (const auto& c : cases)
    {
        CeqCurve curve(0, nullptr);
        curve.setCoeffs(c.strip, 0, 2, 1000.0f, 0.0f, 1.0f);
        curve.eqState = c.eqState;
        const auto lowCut = curve.lowCutCurve();
        const auto eq = curve.equaliserCurve();
        EXPECT_EQ(lowCut.end, c.lowCutEnd) << c.strip << "/" << c.eqState;
        if (c.lowCutEnd != 0)
        {
            EXPECT_EQ(lowCut.first, 4);
        }
        EXPECT_EQ(eq.first, c.first);
        EXPECT_EQ(eq.end, c.eqEnd) << c.strip << "/" << c.eqState;
    }
}

TEST_F(Curves, CurveColoursFollowTheEqualiserSwitch)
{
    CeqCurve curve(0, nullptr);
    curve.setSize(120, 100);
    curve.setLineColour(1, juce::Colour(0xffff0000u));
    curve.setFillColour(1, juce::Colours::transparentBlack);
    curve.setCoeffs(0, 0, 2, 1000.0f, 0.0f, 1.0f);
    curve.setHpfCoeffs(4, 2, 200.0f);

    // On: the page's colour; off: grey. The flat curve lies on the 0 dB line.
    curve.eqState = 1;
    EXPECT_GT(countStroke(paintOf(curve), juce::Colour(0xffff0000u)), 100);
    curve.eqState = 0;
    const juce::Image off = paintOf(curve);
    EXPECT_EQ(countStroke(off, juce::Colour(0xffff0000u)), 0);
    EXPECT_GT(countStroke(off, juce::Colour(0xff808080u)), 100);

    // Low cut on, equaliser off: the low cut alone in curve 0's blue, which falls away at the left.
    curve.eqState = 2;
    const juce::Image lowCut = paintOf(curve);
    EXPECT_GT(countStroke(lowCut, juce::Colour(0xff2e79ffu)), 40);
    EXPECT_NEAR(curve.getFrequencyResponse(1000.0f), 0.0f, 1e-3f); // the last curve drawn: the flat equaliser
}

TEST_F(Curves, GridAndFrameDependOnTheWidth)
{
    const juce::Colour grid = juce::Colours::darkgrey;
    auto columnOf100Hz = [](int w) { return static_cast<int>(w * std::log(5.0f) / 6.907755278982137f); };

    CeqCurve wide(0, nullptr);
    wide.setSize(300, 100);
    const juce::Image w300 = paintOf(wide);
    EXPECT_EQ(w300.getPixelAt(columnOf100Hz(300), 10), grid);
    EXPECT_EQ(w300.getPixelAt(150, 100 / 8), grid); // the +15 dB line

    CeqCurve medium(0, nullptr);
    medium.setSize(150, 100);
    const juce::Image w150 = paintOf(medium);
    EXPECT_EQ(w150.getPixelAt(columnOf100Hz(150), 10).getAlpha(), 0);

    CeqCurve thumb(0, nullptr);
    thumb.setSize(43, 32);
    const juce::Image w43 = paintOf(thumb);
    EXPECT_EQ(w43.getPixelAt(0, 10), juce::Colour(0xff4b4b4bu));
    EXPECT_EQ(w43.getPixelAt(42, 31), juce::Colour(0xff4b4b4bu));
    EXPECT_EQ(w43.getPixelAt(20, 16), grid);
    EXPECT_EQ(w43.getPixelAt(10, 5).getAlpha(), 0);
}

TEST_F(Curves, HandlesFollowTheirMarkers)
{
    CeqCurve curve(0, nullptr);
    curve.setSize(400, 200);
    EXPECT_EQ(curve.getHandleCount(), 0);
    curve.setFreqlines(4);
    curve.setFreqlines(7); // ignored
    EXPECT_EQ(curve.getHandleCount(), 4);
    ASSERT_EQ(curve.getNumChildComponents(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(curve.getHandle(i)->isVisible(), i < 4) << i;

    curve.setCoeffs(0, 0, 2, 632.4555f, 10.0f, 2.0f); // half-way along the axis, 10 dB up
    curve.setCoeffs(0, 1, 2, 1000.0f, 0.0f, 2.0f);
    curve.set_frequency(1, 0.0f); // a marker at 0 Hz lies far outside on the left
    paintOf(curve);
    const auto* h0 = curve.getHandle(0);
    EXPECT_NEAR(h0->getX(), 200 - 20, 1);
    EXPECT_EQ(h0->getY(), 50 - 20);
    EXPECT_EQ(h0->getWidth(), CeqCurve::handleSize);
    EXPECT_LT(curve.getHandle(1)->getRight(), -400);
    // The selected band's handle is brought to the front.
    EXPECT_EQ(curve.getChildComponent(5), curve.getHandle(0));
}

// ---- Dynamics, gate, envelope and key-filter graphs

TEST(DynCurve, HardKneeFollowsBothLinesAndTheKneeJoinsThem)
{
    const int w = 120, h = 60; // -60 dB at the left, +60 dB at the right
    const float thr = -30.0f, ratio = 4.0f;
    const float thrEff = thr * 6.0206f / 6.0f; // the threshold as the mixer measures it

    float hard[dynGraphPoints], soft[dynGraphPoints];
    ASSERT_EQ(dynCurvePoints(dynComp, thr, ratio, 0.0f, w, h, hard), w);
    ASSERT_EQ(dynCurvePoints(dynComp, thr, ratio, 5.0f, w, h, soft), w);
    for (int x = 0; x < w; ++x)
    {
        const float in = 60.0f * (static_cast<float>(x) / h - 1.0f);
        const float line = in <= thrEff ? in : thrEff + (in - thrEff) / ratio;
        EXPECT_NEAR(levelOf(hard[x], h, 60.0f), line, 1e-3f) << "hard at " << in;
        const float softLevel = levelOf(soft[x], h, 60.0f);
        if (std::fabs(in - thrEff) >= 3.0f * 6.0206f)
            EXPECT_NEAR(softLevel, line, 1e-3f) << "soft outside the knee at " << in;
        else
            EXPECT_LT(softLevel, line + 1e-4f) << "soft inside the knee at " << in;
    }
    // At the threshold the knee takes 3.39 dB off the corner. The hard curve bends at one column; the knee bends
    // gradually, without a kink at either join.
    const int atThr = static_cast<int>(std::lround((thrEff / 60.0f + 1.0f) * h));
    EXPECT_NEAR(levelOf(soft[atThr], h, 60.0f), thrEff - 0.5f * 1.5f * 0.75f * 6.0206f, 0.1f);
    float hardBend = 0.0f, softBend = 0.0f;
    for (int x = 1; x + 1 < w; ++x)
    {
        hardBend = std::max(hardBend, std::fabs(hard[x + 1] - 2.0f * hard[x] + hard[x - 1]));
        softBend = std::max(softBend, std::fabs(soft[x + 1] - 2.0f * soft[x] + soft[x - 1]));
    }
    EXPECT_GT(hardBend, 0.3f);
    EXPECT_LT(softBend, 0.05f);

    // 100:1 is nearly flat above the threshold; an expander of 4 falls four times as fast below it.
    float limit[dynGraphPoints], exp4[dynGraphPoints];
    dynCurvePoints(dynComp, thr, cfratio[11], 0.0f, w, h, limit);
    EXPECT_NEAR(levelOf(limit[119], h, 60.0f), thrEff + (59.0f - thrEff) / 100.0f, 1e-3f);
    EXPECT_LT(levelOf(limit[119], h, 60.0f) - levelOf(limit[40], h, 60.0f), 1.0f);
    dynCurvePoints(dynExp, thr, ratio, 0.0f, w, h, exp4);
    EXPECT_NEAR(levelOf(exp4[20], h, 60.0f), thrEff + (-40.0f - thrEff) * ratio, 1e-3f);
    EXPECT_NEAR(levelOf(exp4[100], h, 60.0f), 40.0f, 1e-3f);
}

TEST(DynCurve, GateModes)
{
    const int w = 100, h = 100; // input from -80 dB, 0.8 dB per column
    auto inputAt = [](int x) { return 80.0f * (static_cast<float>(x) / 100.0f - 1.0f); };
    struct Case
    {
        int mode;
        float thr, range;
    };
    const Case cases[] = {{gateExp2, -40.0f, 3.0f},
                          {gateExp3, -40.0f, 60.0f},
                          {gateExp4, -20.0f, 30.0f},
                          {gateGate, -50.0f, 20.0f},
                          {gateDuck, -40.0f, 20.0f}};
    for (const auto& c : cases)
    {
        float points[dynGraphPoints];
        ASSERT_EQ(gateCurvePoints(c.mode, c.thr, c.range, w, h, points), w);
        for (int x = 0; x < w; ++x)
        {
            const float in = inputAt(x);
            const bool below = in < c.thr;
            float expected = in;
            if (c.mode <= gateExp4 && below)
                expected = in + std::max(-c.range, static_cast<float>(c.mode + 1) * (in - c.thr));
            else if (c.mode == gateGate && below)
                expected = in - c.range;
            else if (c.mode == gateDuck && !below)
                expected = in - c.range;
            EXPECT_NEAR(levelOf(points[x], h, 80.0f), expected, 1e-3f) << "mode " << c.mode << " at " << in;
        }
    }
    // EXP2 with 3 dB range: slope 2 just below the threshold, then parallel 3 dB under the identity.
    float exp2[dynGraphPoints];
    gateCurvePoints(gateExp2, -40.0f, 3.0f, w, h, exp2);
    EXPECT_NEAR(levelOf(exp2[49], h, 80.0f) - levelOf(exp2[48], h, 80.0f), 1.6f, 1e-3f);
    EXPECT_NEAR(levelOf(exp2[20], h, 80.0f), inputAt(20) - 3.0f, 1e-3f);
}

TEST(DynCurve, TableIsNeverOverrunAndWideGraphsAreZeroFilled)
{
    // The table sits between guards; a 300-pixel graph fills exactly 120 points.
    struct Guarded
    {
        float before[64];
        float points[dynGraphPoints];
        float after[256];
    } g;
    const float guard = -12345.0f;
    std::fill(std::begin(g.before), std::end(g.before), guard);
    std::fill(std::begin(g.after), std::end(g.after), guard);
    EXPECT_EQ(dynCurvePoints(dynComp, -20.0f, 4.0f, 2.0f, 300, 100, g.points), dynGraphPoints);
    EXPECT_EQ(gateCurvePoints(gateDuck, -20.0f, 20.0f, 300, 100, g.points), dynGraphPoints);
    for (float v : g.before)
        ASSERT_EQ(v, guard);
    for (float v : g.after)
        ASSERT_EQ(v, guard);

    // A narrower graph zeroes the rest of the table; a graph without height draws nothing.
    EXPECT_EQ(dynCurvePoints(dynComp, -20.0f, 4.0f, 0.0f, 50, 100, g.points), 50);
    EXPECT_NE(g.points[49], 0.0f);
    for (int x = 50; x < dynGraphPoints; ++x)
        ASSERT_EQ(g.points[x], 0.0f);
    EXPECT_EQ(gateCurvePoints(gateGate, -20.0f, 20.0f, 50, 0, g.points), 0);
    for (float v : g.points)
        ASSERT_EQ(v, 0.0f);
}

TEST_F(Curves, DynGraphReadsTheStripAndIgnoresStripsWithoutTheSection)
{
    Cdyngraph wide(Cdyngraph::compressor, 300, 100);
    wide.setSize(300, 100);
    Cchcomp& dyn = *root->ch[0]->dyn;
    dyn.mode->setInt(dynComp);
    dyn.thr->setFloat(-60.0f);
    dyn.ratio->setInt(11);
    dyn.knee->setInt(0);
    wide.setDynDiag(0);
    const float thrEff = -60.0f * 6.0206f / 6.0f;
    EXPECT_NEAR(levelOf(wide.getPoints()[119], 100, 60.0f), thrEff + (11.4f - thrEff) / 100.0f, 1e-2f);
    EXPECT_GT(countDrawn(paintOf(wide), juce::Colours::black), 100);

    // The initial diagonal stays for the aux return (no dynamics, no gate), a bus (no gate) and a DCA index.
    Cdyngraph graph(Cdyngraph::gate, 100, 100);
    graph.setSize(100, 100);
    graph.setDynDiag(16);
    graph.setGateDiag(16);
    graph.setGateDiag(21);
    graph.setGateDiag(33);
    graph.setDynDiag(-1);
    for (int j = 0; j < 100; ++j)
        ASSERT_EQ(graph.getPoints()[j], static_cast<float>(100 - j));
    graph.setGateDiag(0);
    EXPECT_NE(graph.getPoints()[0], 100.0f);
}

TEST(TimeCurve, CornersFromThePositions)
{
    struct Case
    {
        int attack, hold, release, w, h;
        sTimeShape expected;
    };
    const Case cases[] = {
        {0, 0, 0, 100, 50, {50, 50, 50, 50, 50 - 33}},  // a zero-width plateau with vertical flanks
        {120, 100, 100, 120, 60, {0, 40, 80, 120, 20}}, // every phase at its longest
        {60, 50, 25, 90, 90, {38 - 15, 45 - 7, 45 + 7, 52 + 7, 60}},
    };
    for (const auto& c : cases)
    {
        const sTimeShape s = timeCurveShape(c.attack, c.hold, c.release, c.w, c.h);
        EXPECT_EQ(s.xa, c.expected.xa) << c.attack;
        EXPECT_EQ(s.x1, c.expected.x1);
        EXPECT_EQ(s.x2, c.expected.x2);
        EXPECT_EQ(s.xr, c.expected.xr);
        EXPECT_EQ(s.top, c.expected.top);
    }
}

TEST_F(Curves, TimeCurveDrawsOnlyForStripsWithTheSection)
{
    CtimeCurve gate(0), comp(1);
    gate.setSize(90, 60);
    comp.setSize(90, 60);
    const juce::Colour line(0xff63a9ffu);

    gate.channel = 3;
    EXPECT_GT(countPixels(paintOf(gate), line), 60);
    for (int strip : {16, 21, 27, 31, 35, -2})
    {
        gate.channel = strip;
        EXPECT_EQ(countPixels(paintOf(gate), line), 0) << strip;
    }
    for (int strip : {0, 21, 31})
    {
        comp.channel = strip;
        EXPECT_GT(countPixels(paintOf(comp), line), 60) << strip;
    }
    comp.channel = 17;
    EXPECT_EQ(countPixels(paintOf(comp), line), 0);
}

TEST(EnvCurve, KeyFilterResponses)
{
    CenvCurve curve(0);
    curve.setCoeffs(1, 100.0f); // LC12
    EXPECT_NEAR(curve.getFrequencyResponse(100.0f), -6.0206f, 1e-3f);
    EXPECT_NEAR(curve.getFrequencyResponse(5000.0f), 0.0f, 1e-3f);
    curve.setCoeffs(2, 1000.0f); // HC6
    EXPECT_NEAR(curve.getFrequencyResponse(1000.0f), -6.0206f, 1e-3f);
    EXPECT_NEAR(curve.getFrequencyResponse(20.0f), 0.0f, 1e-2f);
    curve.setCoeffs(8, 2000.0f); // band-pass, Q 10
    EXPECT_NEAR(curve.getFrequencyResponse(2000.0f), 0.0f, 1e-3f);
    const float narrow = curve.getFrequencyResponse(3000.0f);
    curve.setCoeffs(4, 2000.0f); // band-pass, Q 1
    EXPECT_LT(narrow, curve.getFrequencyResponse(3000.0f) - 10.0f);
    curve.setCoeffs(9, 50.0f); // outside the table: unchanged
    EXPECT_NEAR(curve.getFrequencyResponse(2000.0f), 0.0f, 1e-3f);
}

// ---- Analyser

namespace
{
short levels[CrtaCurve::numBands];
short* feed()
{
    return levels;
}
void setLevels(int all)
{
    std::fill(std::begin(levels), std::end(levels), static_cast<short>(all));
}

// One meter frame: new levels, then the paint that consumes them.
void frame(CrtaCurve& rta)
{
    rta.newData = true;
    juce::Image image(juce::Image::ARGB, std::max(1, rta.getWidth()), std::max(1, rta.getHeight()), true);
    juce::Graphics g(image);
    rta.paint(g);
}
} // namespace

TEST_F(Curves, AnalyserStartsWithDefinedScalingAndRefusesAZeroRange)
{
    CrtaCurve rta(nullptr);
    rta.setSize(500, 300);
    EXPECT_EQ(rta.getOffsetLimit(), 60);
    EXPECT_EQ(rta.getOverlay(), 1.0f);
    EXPECT_FALSE(rta.isAutoGain());
    EXPECT_EQ(rta.getOffset(), 4608);
    EXPECT_EQ(rta.getScale(), 300 * 128 / 30);
    EXPECT_EQ(rta.getBandEdge(100), 500);

    // Before any setScaling, a level 15 dB under the offset full scale fills half the height.
    root->prefs->rta->peakhold->setInt(0);
    rta.setCallback(feed);
    setLevels(-4608 - 15 * 256);
    rta.newData = true;
    const juce::Image image = paintOf(rta);
    EXPECT_EQ(image.getPixelAt(250, 151), juce::Colour(0xff00a0ffu));
    EXPECT_EQ(image.getPixelAt(250, 148).getAlpha(), 0);

    EXPECT_FALSE(rta.setScaling(0, false, 10, false));
    EXPECT_FALSE(rta.setScaling(-5, false, 10, false));
    EXPECT_EQ(rta.getScale(), 300 * 128 / 30);
    EXPECT_EQ(rta.getOffset(), 4608);

    struct Case
    {
        int range, gain, offset, limit;
    };
    for (const Case c : {Case{30, 10, 2560, 60}, Case{30, 80, 15360, 60}, Case{60, 40, 7680, 30}, Case{44, -5, 0, 46}})
    {
        EXPECT_TRUE(rta.setScaling(c.range, false, c.gain, false));
        EXPECT_EQ(rta.getOffset(), c.offset) << c.range << "/" << c.gain;
        EXPECT_EQ(rta.getOffsetLimit(), c.limit);
        EXPECT_EQ(rta.getScale(), 300 * 128 / c.range);
    }
}

TEST_F(Curves, AnalyserAutoGainClipsPausesAndStaysInBounds)
{
    root->prefs->rta->peakhold->setInt(0);
    for (bool spectrogram : {false, true})
    {
        CrtaCurve rta(nullptr);
        rta.setSize(200, 100);
        rta.setCallback(feed);
        rta.setSpecMode(spectrogram);
        rta.setScaling(30, false, 18, false);
        rta.setScaling(30, true, 0, false); // switching auto gain on keeps the offset
        ASSERT_EQ(rta.getOffset(), 4608);

        // One band 1 dB above full scale after the offset: it is brought to 0 dB, then a pause.
        setLevels(-12000);
        levels[37] = static_cast<short>(-4608 + 256);
        frame(rta);
        EXPECT_EQ(rta.getOffset(), 4608 - 256);
        const int pause = spectrogram ? 10 : 20;
        EXPECT_EQ(rta.getPause(), pause);

        // A quiet spectrum waits out the pause, then raises the offset 0.25 dB per frame up to the limit.
        setLevels(-30000);
        for (int i = 0; i < pause; ++i)
            frame(rta);
        EXPECT_EQ(rta.getOffset(), 4608 - 256);
        frame(rta);
        EXPECT_EQ(rta.getOffset(), 4608 - 192);
        for (int i = 0; i < 400; ++i)
            frame(rta);
        EXPECT_EQ(rta.getOffset(), 60 * 256);
        EXPECT_NEAR(local->rta->gain->getFloat(), 60.0f, 3.0f);
        EXPECT_NEAR(local->rta->gain30->getFloat(), 30.0f, 0.1f);

        // A loud spectrum lowers it again, but never below 0, even when the clip would ask for it.
        setLevels(0);
        for (int i = 0; i < 400; ++i)
            frame(rta);
        EXPECT_GE(rta.getOffset(), 0);
        levels[0] = 2000; // above full scale before any offset
        frame(rta);
        EXPECT_EQ(rta.getOffset(), 0);
        EXPECT_EQ(rta.getPause(), pause);

        // Switching auto gain off sets the manual offset.
        rta.setScaling(30, false, 12, false);
        EXPECT_EQ(rta.getOffset(), 12 * 256);
        EXPECT_FALSE(rta.isAutoGain());
    }
}

TEST_F(Curves, AnalyserPeakHold)
{
    CrtaCurve rta(nullptr);
    rta.setSize(200, 100);
    rta.setCallback(feed);
    rta.setScaling(60, false, 0, false);

    root->prefs->rta->peakhold->setInt(2); // "2s": 40 frames, then 25/256 dB per frame
    setLevels(-6000);
    frame(rta);
    EXPECT_EQ(rta.getPeak(10), -6000);
    setLevels(-9000);
    for (int i = 0; i < 39; ++i)
        frame(rta);
    EXPECT_EQ(rta.getPeak(10), -6000);
    frame(rta);
    EXPECT_EQ(rta.getPeak(10), -6025);
    frame(rta);
    EXPECT_EQ(rta.getPeak(10), -6050);
    setLevels(-5000);
    frame(rta);
    EXPECT_EQ(rta.getPeak(10), -5000);

    // The held peak shows as a line above the lower bar.
    setLevels(-9000);
    rta.newData = true;
    EXPECT_GT(countPixels(paintOf(rta), juce::Colour(0xff80ffffu)), 150);

    // Off: the peak follows the level and no line is drawn.
    root->prefs->rta->peakhold->setInt(0);
    frame(rta);
    EXPECT_EQ(rta.getPeak(10), -9000);
    rta.newData = true;
    EXPECT_EQ(countPixels(paintOf(rta), juce::Colour(0xff80ffffu)), 0);

    // A repaint without new data draws no bars.
    const juce::Image idle = paintOf(rta);
    EXPECT_EQ(countPixels(idle, juce::Colour(0xff00a0ffu)), 0);
}

TEST(Analyser, PaletteEnds)
{
    const uint32_t* p = CrtaCurve::palette();
    EXPECT_EQ(p[0], 0x00000000u);
    EXPECT_EQ(p[1], 0xB0000005u);
    EXPECT_EQ(p[49], 0xB00000FAu);
    EXPECT_EQ(p[50], 0xB00000FFu);
    EXPECT_EQ(p[100], 0xB000FFFAu);
    EXPECT_EQ(p[149], 0xB000FF00u);
    EXPECT_EQ(p[200], 0xB0FFFA00u);
    EXPECT_EQ(p[249], 0xB0FF0000u);

    EXPECT_EQ(CrtaCurve::paletteIndex(0), 249);
    EXPECT_EQ(CrtaCurve::paletteIndex(30), 249);
    EXPECT_EQ(CrtaCurve::paletteIndex(-1), 248);
    EXPECT_EQ(CrtaCurve::paletteIndex(-30 * 256), 0);
    EXPECT_EQ(CrtaCurve::paletteIndex(-60 * 256), 0);
    EXPECT_EQ(CrtaCurve::paletteIndex(40 * 256), 249);
}

namespace
{
// A spectrogram pixel read back through premultiplied storage: the same colour within rounding.
testing::AssertionResult isRed(juce::Colour c)
{
    if (c.getAlpha() == 0xB0 && c.getRed() >= 0xFC && c.getGreen() == 0 && c.getBlue() == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << c.toDisplayString(true);
}
} // namespace

TEST_F(Curves, SpectrogramScrollsOneRowPerFrame)
{
    CrtaCurve rta(nullptr);
    rta.setSize(100, 20);
    rta.setCallback(feed);
    rta.setScaling(30, false, 0, false);
    rta.setSpecMode(true);
    // The spectrogram shows first on a blank image of the display's size.
    ASSERT_EQ(rta.getSpecImage().getWidth(), 100);
    ASSERT_EQ(rta.getSpecImage().getHeight(), 20);
    for (int y : {0, 19})
        for (int x : {0, 50, 99})
            EXPECT_EQ(rta.getSpecImage().getPixelAt(x, y).getARGB(), 0u) << x << "," << y;
    rta.clearSpecImage();
    ASSERT_EQ(rta.getSpecImage().getWidth(), 100);
    ASSERT_EQ(rta.getSpecImage().getHeight(), 20);

    setLevels(0); // full scale: red
    frame(rta);
    const juce::Image& image = rta.getSpecImage();
    EXPECT_TRUE(isRed(image.getPixelAt(50, 19)));
    EXPECT_EQ(image.getPixelAt(50, 18).getAlpha(), 0);

    setLevels(-40 * 256); // below the palette: transparent
    levels[99] = 0;
    frame(rta);
    EXPECT_EQ(image.getPixelAt(50, 19).getAlpha(), 0);
    EXPECT_TRUE(isRed(image.getPixelAt(50, 18)));
    EXPECT_TRUE(isRed(image.getPixelAt(99, 19)));

    // Without new data nothing scrolls; the overlay scales the alpha of new rows.
    paintOf(rta);
    EXPECT_TRUE(isRed(image.getPixelAt(50, 18)));
    rta.setOverlay(0.5f);
    setLevels(0);
    frame(rta);
    EXPECT_NEAR(image.getPixelAt(50, 19).getAlpha(), 0xB0 / 2, 1);
    EXPECT_TRUE(isRed(image.getPixelAt(50, 17)));
}
