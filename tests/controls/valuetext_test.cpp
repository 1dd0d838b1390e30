// The unit-suffix table and the value texts of the widgets: the text at another position is the parameter's own text
// there and never writes it; suffixes and the length bounds.
#include "controls/valuetext.h"
#include "controls/controls_fixture.h"
#include "model/record_sink.h"

#include <gtest/gtest.h>

using corvel::test::FixtureParams;

TEST(UnitTable, SuffixesByUnitCode)
{
    const char* const expected[] = {" ", " ms", " s", " Hz", " dB", " %", " ft", " m", " kHz"};
    for (int code = 0; code < 9; ++code)
    {
        EXPECT_STREQ(unit[code], expected[code]) << code;
        EXPECT_STREQ(unitSuffix(code), expected[code]) << code;
    }
    EXPECT_STREQ(unitSuffix(-1), " ");
    EXPECT_STREQ(unitSuffix(9), " ");
}

// For every law, the text at a position equals the text the parameter shows once it holds that position, and asking
// for it changes nothing.
TEST(ValueText, TextAtPositionIsTheLawsTextAndWritesNothing)
{
    FixtureParams a, b;
    struct Case
    {
        Cparam* probe;
        Cparam* twin;
        int position;
    };
    const Case cases[] = {
        {a.count, b.count, 7},    {a.count, b.count, 99}, {a.four, b.four, 2},     {a.freq, b.freq, 100},
        {a.freq, b.freq, 0},      {a.gain, b.gain, 13},   {a.fader, b.fader, 767}, {a.fader, b.fader, 768},
        {a.fader, b.fader, 0},    {a.fader, b.fader, 1},  {a.level, b.level, 80},  {a.level, b.level, 1},
        {a.coarse, b.coarse, 55},
    };
    corvel::test::RecordingSink sink;
    for (const auto& c : cases)
    {
        c.probe->setInt(3);
        sink.take();
        c.twin->setInt(c.position);
        const std::string twinText = parameterText(*c.twin);
        sink.take();

        EXPECT_EQ(parameterTextAt(*c.probe, c.position), twinText) << c.probe->getName() << " at " << c.position;
        EXPECT_EQ(c.probe->getInt(), 3);
        EXPECT_TRUE(sink.take().empty());
    }
}

TEST(ValueText, SliderTextCarriesTheUnitSuffixAlways)
{
    FixtureParams f;
    EXPECT_EQ(sliderValueText(*f.count, 5), "5 ");
    EXPECT_EQ(sliderValueText(*f.fader, 512), "-10.0 dB");
    EXPECT_EQ(sliderValueText(*f.fader, 0), "  -oo dB");
    EXPECT_EQ(sliderValueText(*f.level, 160), "+10.0 dB");
    EXPECT_EQ(sliderValueText(*f.four, 3), "HS ");
}

TEST(ValueText, BoxTextSuffixOnlyForUnitsAndWhenAsked)
{
    FixtureParams f;
    f.gain->setInt(60);
    EXPECT_EQ(boxText(*f.gain, true), "+0.0 dB");
    EXPECT_EQ(boxText(*f.gain, false), "+0.0");
    f.count->setInt(4);
    EXPECT_EQ(boxText(*f.count, true), "4");
    f.name->setString("Kick");
    EXPECT_EQ(boxText(*f.name, true), "Kick");
}

TEST(ValueText, Utf8PrefixEndsOnACharacterBoundary)
{
    // "aé€" is a, then 2 bytes, then 3 bytes.
    const std::string text = "a\xc3\xa9\xe2\x82\xac";
    struct Case
    {
        size_t maxBytes, expected;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 3}, {6, 6}, {10, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(utf8PrefixLength(text.data(), text.size(), c.maxBytes), c.expected) << c.maxBytes;
}
