// The bound faders: ranges by binding, user moves write the truncated position, showing and value texts never write,
// FxFader's skins, scale (one-position ranges included) and cap offsets.
#include "controls/fadercontrol.h"
#include "controls/controls_fixture.h"
#include "model/record_sink.h"

#include <gtest/gtest.h>

using corvel::test::FixtureParams;

TEST(Fader, RangeFollowsTheBoundParameter)
{
    // Before any binding the range runs from 0 to 4096. Each setParam then replaces it with that
    // of the new parameter.
    FixtureParams f;
    xFader fader(xFaderVertical);
    EXPECT_EQ(fader.getName(), "xFader");
    EXPECT_EQ(fader.getMinimum(), 0.0);
    EXPECT_EQ(fader.getMaximum(), 4096.0);
    EXPECT_EQ(fader.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ(xFader(xFaderHorizontal).getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_TRUE(xFader(xFaderHidden).findColour(juce::Slider::thumbColourId).isTransparent());

    // The value is set before binding, so reading 2 straight after setParam shows that binding
    // itself brings the slider to the parameter's position. Four positions are numbered 0 to 3,
    // hence the maximum of 3.
    f.four->setInt(2);
    fader.setParam(f.four);
    EXPECT_TRUE(fader.isVisible());
    EXPECT_EQ(fader.getMaximum(), 3.0);
    EXPECT_EQ(fader.getValue(), 2.0);

    // A parameter of one position still gets a range the framework can work with; every write clamps back to 0.
    fader.setParam(f.single);
    EXPECT_EQ(fader.getMinimum(), 0.0);
    EXPECT_GT(fader.getMaximum(), 0.0);
    fader.setValue(1, true);
    EXPECT_EQ(f.single->getInt(), 0);
}

// The second argument of setValue decides whether the move counts as the user's. With true the
// bound parameter takes the position, as with 600; with false only the slider moves, so 700 leaves
// the parameter at 600.
TEST(Fader, UserMovesWriteAndShowingDoesNot)
{
    FixtureParams f;
    corvel::test::RecordingSink sink;
    xFader fader(xFaderHorizontal);
    fader.setValue(100, true);
    EXPECT_EQ(fader.getValue(), 100.0) << "an unbound fader moves";

    fader.setParam(f.fader);
    fader.setValue(600, true);
    EXPECT_EQ(f.fader->getInt(), 600);
    fader.setValue(700, false);
    EXPECT_EQ(f.fader->getInt(), 600) << "without notification the parameter is not written";

    sink.take();
    f.fader->setInt(123);
    // Drops whatever setInt recorded, so that the empty check below speaks for resetValue alone.
    sink.take();
    // The slider still stands at 700 from the silent move while the parameter holds 123.
    // resetValue copies from parameter to slider, not the other way round.
    fader.resetValue();
    EXPECT_EQ(fader.getValue(), 123.0);
    EXPECT_TRUE(sink.take().empty());

    fader.setParam(nullptr);
    fader.setValue(10, true);
    EXPECT_EQ(f.fader->getInt(), 123) << "binding null clears the binding";
}

// The value pop-up's text is the parameter's text at the slider's position with the unit suffix, and asking for it
// leaves a newer value of the parameter alone.
TEST(Fader, ValueTextNeverWritesTheParameter)
{
    FixtureParams f;
    corvel::test::RecordingSink sink;
    xFader fader(xFaderVertical);
    EXPECT_EQ(fader.getTextFromValue(12.0), "12");

    fader.setParam(f.count);
    EXPECT_EQ(fader.getTextFromValue(5.0), "5 ");
    fader.setParam(f.fader);
    f.fader->setInt(767); // a newer value, say from the mixer; the slider still shows 0
    sink.take();
    // The position asked for, 512, differs from both the slider's 0 and the parameter's 767, so
    // the right text can come only from the argument.
    EXPECT_EQ(fader.getTextFromValue(512.0), "-10.0 dB");
    // The fraction is cut off, not rounded: 767.9 must read as position 767.
    EXPECT_EQ(fader.getTextFromValue(767.9), "  0.0 dB");
    EXPECT_EQ(f.fader->getInt(), 767);
    // Comparing the value alone would miss a write that was put back afterwards; the sink would
    // still have recorded it.
    EXPECT_TRUE(sink.take().empty());
}

TEST(SkinnedFader, CapOffsets)
{
    struct Case
    {
        int position, lowest, highest;
        float scale;
        int expected;
    };
    // The scale is pixels per position: 102 pixels of travel over 60 steps, or 1.7.
    const float geq = 102.0f / 60.0f;
    // The offset is measured down from the top, as the highest position less the clamped position,
    // times the scale. Position 30 gives (60 - 30) * 1.7 = 51, and 80 of 160 gives 80 * 0.6 = 48.
    // Out of range, -5 counts as 0 and gives 102, while 99 counts as 60 and gives 0.
    const Case cases[] = {
        {60, 0, 60, geq, 0},   {30, 0, 60, geq, 51}, {0, 0, 60, geq, 102},
        {-5, 0, 60, geq, 102}, {99, 0, 60, geq, 0},  {80, 0, 160, 96.0f / 160.0f, 48},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FxFader::capOffset(c.position, c.lowest, c.highest, c.scale), c.expected) << c.position;
}

TEST(SkinnedFader, SkinsPlaceTheHiddenSlider)
{
    struct Case
    {
        FadType skin;
        juce::Rectangle<int> slider;
        float scale; // for a 61-position parameter
    };
    // Each scale is the skin's cap travel in pixels over the 60 steps between 61 positions, so the
    // cap of fadLimiter moves 109 pixels from end to end.
    const Case cases[] = {
        {fadPlain64, {0, 0, 12, 82}, 64.0f / 60.0f},         {fadGeqPanel, {0, 0, 19, 126}, 102.0f / 60.0f},
        {fadGeqPage, {0, 0, 19, 126}, 102.0f / 60.0f},       {fadHallF2F5, {0, 0, 47, 114}, 96.0f / 60.0f},
        {fadVintageLarge, {0, 10, 41, 180}, 142.0f / 60.0f}, {fadVintageMedium, {0, 10, 41, 154}, 116.0f / 60.0f},
        {fadLimiter, {0, 8, 20, 146}, 109.0f / 60.0f},
    };
    for (const auto& c : cases)
    {
        FixtureParams f;
        // Built with 160 but bound to a parameter that ends at 60: the scale and the slider's
        // maximum must both follow the parameter.
        FxFader fader(c.skin, 0, 160);
        fader.setParam(f.geq);
        EXPECT_EQ(fader.slider.getBounds(), c.slider) << c.skin;
        EXPECT_FLOAT_EQ(fader.getScale(), c.scale) << c.skin;
        EXPECT_EQ(fader.param, f.geq);
        EXPECT_EQ(fader.slider.param, f.geq);
        EXPECT_EQ(fader.slider.getMaximum(), 60.0);
    }

    FixtureParams f;
    FxFader hidden(fadHidden, 0, 60);
    // Made visible first, so that the check below proves setParam hides this skin again. The
    // binding is refused too, and param stays null.
    hidden.setVisible(true);
    hidden.setParam(f.geq);
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_EQ(hidden.param, nullptr);

    FxFader unknown(static_cast<FadType>(12), 0, 60);
    unknown.setParam(f.geq);
    EXPECT_EQ(unknown.param, nullptr);
    EXPECT_EQ(unknown.getScale(), 0.0f);
}

TEST(SkinnedFader, ARangeOfOnePositionHasScaleZero)
{
    FixtureParams f;
    FxFader fader(fadGeqPage, 0, 60);
    // With one position there are no steps to divide the travel by, so the scale has to be set to
    // 0 instead of being computed.
    fader.setRange(0);
    EXPECT_EQ(fader.getScale(), 0.0f);
    fader.setParam(f.single);
    EXPECT_EQ(fader.getScale(), 0.0f);
    EXPECT_EQ(fader.getCapOffset(), 0);
}

TEST(SkinnedFader, CapFollowsTheParameter)
{
    FixtureParams f;
    FxFader fader(fadGeqPage, 0, 60);
    fader.setParam(f.geq);
    for (const auto& [position, offset] : {std::pair{60, 0}, std::pair{30, 51}, std::pair{0, 102}})
    {
        f.geq->setInt(position);
        // The parameter changes behind the fader's back; one resetValue has to bring both the
        // hidden slider and the drawn cap into line with it.
        fader.resetValue();
        EXPECT_EQ(fader.getCapOffset(), offset) << position;
        EXPECT_EQ(fader.slider.getValue(), position);
    }
}
