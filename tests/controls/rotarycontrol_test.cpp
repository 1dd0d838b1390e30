// The film-strip knob: frame choice by the examples of its rule, binding sizes, the meter form and a strip without
// frames.
#include "controls/rotarycontrol.h"
#include "controls/controls_fixture.h"
#include "model/record_sink.h"

#include <gtest/gtest.h>

using corvel::test::FixtureParams;

TEST(Knob, FrameChoice)
{
    struct Case
    {
        int v, numSteps, frames, scale, offset, expected;
    };
    const Case cases[] = {
        {100, 101, 65, 1, 0, 64}, // 65 x 100 / 100 = 65, clamped to the last frame
        {50, 101, 65, 1, 0, 32},  {0, 101, 65, 1, 0, 0},  {0, 2, 51, 6, 13, 13},
        {1, 2, 51, 6, 13, 19},    {10, 11, 51, 6, 7, 50}, // 10 x 6 + 7 = 67, clamped
        {0, 1, 64, 1, 0, 0},                              // one position: divisor 0
        {3, 6, 6, 1, -5, 0},                              // negative frames clamp to 0
        {5, 6, 6, 1, 0, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FxRotary::frameFor(c.v, c.numSteps, c.frames, c.scale, c.offset), c.expected)
            << c.v << "/" << c.numSteps << " frames " << c.frames << " scale " << c.scale << " offset " << c.offset;
}

TEST(Knob, BindingSizesTheSliderToOneFrame)
{
    FixtureParams f;
    FxRotary knob(juce::Image(juce::Image::ARGB, 650, 40, true), 65);
    knob.setSize(10, 40);
    EXPECT_TRUE(knob.slider.isVisible());
    EXPECT_EQ(knob.slider.getName(), "xRotary");

    f.coarse->setInt(50);
    knob.setParam(f.coarse);
    EXPECT_EQ(knob.getFrameWidth(), 10);
    EXPECT_EQ(knob.getFrameHeight(), 40);
    EXPECT_EQ(knob.slider.getBounds(), juce::Rectangle<int>(0, 0, 10, 40));
    EXPECT_EQ(knob.slider.getMaximum(), 100.0);
    EXPECT_EQ(knob.slider.getValue(), 50.0);
    EXPECT_EQ(knob.getFrame(), 32);
    EXPECT_TRUE(knob.slider.findColour(juce::Slider::thumbColourId).isTransparent());

    knob.slider.setValue(100.0, juce::sendNotificationSync);
    EXPECT_EQ(f.coarse->getInt(), 100) << "dragging writes the position";
    knob.resetValue();
    EXPECT_EQ(knob.getFrame(), 64);

    knob.setAsMeter();
    EXPECT_FALSE(knob.slider.isVisible());
    EXPECT_FALSE(knob.slider.isEnabled());
}

TEST(Knob, ValueTextNeverWritesTheParameter)
{
    FixtureParams f;
    corvel::test::RecordingSink sink;
    FxRotary knob(juce::Image(juce::Image::ARGB, 650, 40, true), 65);
    knob.setParam(f.gain);
    f.gain->setInt(60);
    sink.take();
    EXPECT_EQ(knob.slider.getTextFromValue(0.0), "-15.0 dB");
    EXPECT_EQ(f.gain->getInt(), 60);
    EXPECT_TRUE(sink.take().empty());
}

// A strip of no frames is a programming error; in a release build it must still not divide by zero.
TEST(Knob, StripWithoutFramesDrawsNothing)
{
#if JUCE_DEBUG
    GTEST_SKIP() << "asserts in debug builds";
#else
    FixtureParams f;
    FxRotary knob(juce::Image(juce::Image::ARGB, 650, 40, true), 0);
    knob.setSize(10, 40);
    knob.setParam(f.coarse);
    EXPECT_EQ(knob.getFrameWidth(), 0);
    EXPECT_EQ(knob.getFrame(), 0);
    corvel::test::paintComponent(knob);
#endif
}
