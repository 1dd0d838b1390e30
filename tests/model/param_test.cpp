// The seven value laws: values, texts and inverses at the laws' fixed points, clamping, the change test, text
// parsing and refusal, string filtering, redefinition, and the degenerate laws of inert effect slots.
#include "model/pfactory.h"
#include "record_sink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace
{
using corvel::test::RecordingSink;

// Checks Cparam through its public calls: a test sets a position, a float or a text and then reads
// the result back in another form. LawFixture builds a new section for each test that uses it, so
// no value carries over between tests, but inside a test the checks run in order and often rely on
// the position an earlier one left. Tests that count notifications create a RecordingSink before
// the parameters and empty it with take(), so a count covers just the calls since the last take().
const char* const onoff[] = {"OFF", "ON"};

// A section holding one parameter of each law, as the schema rows build them.
struct LawFixture
{
    LawFixture()
    {
        section = std::make_unique<Cnode>("sec", ntConfig, 3);
        integer = section->addInt("int", 3, 0, 15);
        enumeration = section->addEnum("enum", 3, onoff);
        linear = section->addLin("lin", 3, -18.0f, 18.0f, 145, "%+.1f", unitDb);
        frequency = section->addLog("freq", 3, 20.0f, 20000.0f, 201, "%k1f", unitHz);
        q = section->addLog("q", 3, 10.0f, 0.3f, 72, "%3.1f");
        text = section->addString("name", 3, 16);
        fader = section->addFader("fader", 3, 1024);
        level = section->addLevel("level", 3, 161);
        section->createPath();
    }

    // Also checks that getString returns the length of the text it wrote, without the terminator.
    std::string show(const Cparam* p) const
    {
        char out[300];
        const int n = p->getString(out);
        EXPECT_EQ(n, static_cast<int>(std::strlen(out)));
        return out;
    }

    std::unique_ptr<Cnode> section;
    // These pointers come from the section's add calls. The fixture never deletes them, and they
    // are used only while the section is alive.
    Cparam* integer;
    Cparam* enumeration;
    Cparam* linear;
    Cparam* frequency;
    Cparam* q;
    Cparam* text;
    Cparam* fader;
    Cparam* level;
};

TEST(ParamLaws, FaderAndLevelLaws)
{
    LawFixture f;
    // The fader rows surround 0 dB: 767 is -0.0098 and shows no sign, while 768 rounds to a signed
    // zero. The level rows flatten towards the top: positions 40 to 80 cover 20 dB, about 0.5 dB a
    // step, and 80 to 160 cover another 20 dB, about 0.25 dB a step.
    const struct
    {
        Cparam* param;
        int position;
        const char* text;
    } shown[] = {
        {f.fader, 767, "  0.0"}, {f.fader, 768, " +0.0"}, {f.fader, 512, "-10.0"}, {f.fader, 1023, "+10.0"},
        {f.fader, 0, "  -oo"},   {f.fader, 1, "-89.5"},   {f.level, 80, "-10.0"},  {f.level, 160, "+10.0"},
        {f.level, 40, "-30.0"},  {f.level, 10, "-60.0"},  {f.level, 1, "-87.0"},   {f.level, 0, "  -oo"},
    };
    for (const auto& c : shown)
    {
        c.param->setInt(c.position);
        EXPECT_EQ(f.show(c.param), c.text) << c.param->getName() << " at " << c.position;
    }

    f.fader->setInt(767);
    EXPECT_NEAR(f.fader->getFloat(), -0.0098f, 0.0001f);
    f.fader->setString("0.0");
    EXPECT_EQ(f.fader->getInt(), 767);
    // No position is exactly -10. From 512 at -9.98 to 1023 at +10 a step is about 0.039 dB, so a
    // read gives the value of the nearest position, not the value passed in.
    f.fader->setFloat(-10.0f);
    EXPECT_EQ(f.fader->getInt(), 512);
    EXPECT_NEAR(f.fader->getFloat(), -9.98f, 0.005f);
    f.fader->setFloat(10.0f);
    EXPECT_EQ(f.fader->getInt(), 1023);
    EXPECT_TRUE(f.fader->setString("-oo"));
    EXPECT_EQ(f.fader->getInt(), 0);
    EXPECT_FLOAT_EQ(f.fader->getFloat(), -144.0f);
    f.fader->setFloat(-90.0f);
    EXPECT_EQ(f.fader->getInt(), 0);
    f.fader->setFloat(40.0f);
    EXPECT_EQ(f.fader->getInt(), 1023);
    f.level->setFloat(-30.0f);
    EXPECT_EQ(f.level->getInt(), 40);
    EXPECT_EQ(f.level->getNumSteps(), 161);
    EXPECT_EQ(f.fader->getUnit(), unitDb);

    float lo = 0, hi = 0;
    // The lower end is the -144 that stands for -oo, not the -89.5 of position 1.
    f.fader->getFloatRange(lo, hi);
    EXPECT_EQ(lo, -144.0f);
    EXPECT_EQ(hi, 10.0f);
}

TEST(ParamLaws, LinearAndLogarithmicLaws)
{
    LawFixture f;
    // 145 positions over 36 dB make 144 steps of 0.25, so position 72 is -18 + 72 * 0.25 = 0.
    f.linear->setInt(72);
    EXPECT_FLOAT_EQ(f.linear->getFloat(), 0.0f);
    EXPECT_EQ(f.show(f.linear), "+0.0");
    EXPECT_TRUE(f.linear->setString("-18"));
    EXPECT_EQ(f.linear->getInt(), 0);
    f.linear->setFloat(100.0f);
    EXPECT_EQ(f.linear->getInt(), 144);

    // The k takes the place of the decimal point, so 1k00 and 1000 must reach the same position;
    // going to 0 in between makes the second text prove it. A 1000:1 range over 200 steps is a
    // factor of about 1.035 a step, which puts the nearest position at about 991 and explains the
    // tolerance of 20.
    EXPECT_TRUE(f.frequency->setString("1k00"));
    const int kilo = f.frequency->getInt();
    f.frequency->setInt(0);
    EXPECT_TRUE(f.frequency->setString("1000"));
    EXPECT_EQ(f.frequency->getInt(), kilo);
    EXPECT_NEAR(f.frequency->getFloat(), 1000.0f, 20.0f);
    f.frequency->setFloat(0.0f);
    EXPECT_EQ(f.frequency->getInt(), 0);
    f.frequency->setInt(200);
    EXPECT_NEAR(f.frequency->getFloat(), 20000.0f, 1.0f);
    EXPECT_EQ(f.show(f.frequency), "20k00");

    // The Q law runs downward: position 0 is 10, the last 0.3; a value at or below 0 gives position 0.
    EXPECT_EQ(f.q->getNumSteps(), 72);
    f.q->setInt(0);
    EXPECT_FLOAT_EQ(f.q->getFloat(), 10.0f);
    // A width of 3 has no room for 10.0, so the decimal is dropped and a blank fills the field.
    EXPECT_EQ(f.show(f.q), " 10");
    f.q->setInt(71);
    EXPECT_NEAR(f.q->getFloat(), 0.3f, 1e-5f);
    EXPECT_EQ(f.show(f.q), "0.3");
    float lo = 0, hi = 0;
    // The range comes in position order, not sorted: lo is the value at position 0, here the
    // larger one.
    f.q->getFloatRange(lo, hi);
    EXPECT_FLOAT_EQ(lo, 10.0f);
    EXPECT_NEAR(hi, 0.3f, 1e-5f);
    f.q->setFloat(0.0f);
    EXPECT_EQ(f.q->getInt(), 0);
    f.q->setFloat(-3.0f);
    EXPECT_EQ(f.q->getInt(), 0);
    // 0.1 lies past the 0.3 end and clamps to the last position, whereas 0 and below go to the
    // opposite end.
    f.q->setFloat(0.1f);
    EXPECT_EQ(f.q->getInt(), 71);
}

TEST(ParamLaws, IntegerEnumerationAndFlip)
{
    LawFixture f;
    f.integer->setInt(-5);
    EXPECT_EQ(f.integer->getInt(), 0);
    f.integer->setInt(99);
    EXPECT_EQ(f.integer->getInt(), 15);
    f.integer->setInt(7);
    // flip takes a nonzero position to 0 and 0 to 1, even on a range of 0 to 15.
    EXPECT_EQ(f.integer->flip(), 0);
    EXPECT_EQ(f.integer->flip(), 1);
    // From position 1 the sum 1 + INT_MAX does not fit in an int, so the limit has to hold without
    // forming that sum as an int.
    f.integer->adjust(std::numeric_limits<int>::max());
    EXPECT_EQ(f.integer->getInt(), 15);
    f.integer->adjust(std::numeric_limits<int>::min());
    EXPECT_EQ(f.integer->getInt(), 0);
    f.integer->setFloat(6.5f);
    EXPECT_EQ(f.integer->getInt(), 7);

    Cparam offset("rtime", 0, -1000, 35999, "%d");
    EXPECT_EQ(offset.getInt(), -1000); // starts at its minimum
    EXPECT_EQ(offset.getNumSteps(), 37000);

    const struct
    {
        const char* text;
        bool accepted;
        // The position expected after the row; a refused text keeps what the earlier rows left.
        // "#7" is accepted and clamps to 1, the last entry, while "#" and "#-" carry no digit and
        // are refused.
        int position;
    } texts[] = {
        {"ON", true, 1}, {"on", false, 1}, {"O", false, 1}, {"OFF", true, 0}, {"#1", true, 1},
        {"#7", true, 1}, {"#0", true, 0},  {"#", false, 0}, {"#-", false, 0}, {"ONN", false, 0},
    };
    for (const auto& c : texts)
    {
        EXPECT_EQ(f.enumeration->setString(c.text), c.accepted) << c.text;
        EXPECT_EQ(f.enumeration->getInt(), c.position) << c.text;
    }
    EXPECT_TRUE(f.enumeration->setString("OFFSET", 3)); // the length bounds the text
    EXPECT_EQ(f.enumeration->flip(), 1);
    EXPECT_STREQ(f.enumeration->getStringRef(), "ON");
    EXPECT_STREQ(f.integer->getStringRef(), "");
}

TEST(ParamLaws, SettersNotifyOnlyRealChanges)
{
    RecordingSink sink;
    LawFixture f;
    // A never-set parameter notifies once for its present position, then not again.
    f.integer->setInt(0);
    // A count of one also shows that building the fixture recorded nothing.
    EXPECT_EQ(sink.take().size(), 1u);
    f.integer->setInt(0);
    f.integer->setInt(-3); // clamps to the present position
    // 0.2 rounds to position 0, which the parameter already holds.
    f.integer->setFloat(0.2f);
    f.integer->adjust(0);
    EXPECT_TRUE(sink.take().empty());
    f.integer->setInt(4);
    EXPECT_EQ(sink.take().size(), 1u);

    // Refused texts leave the value, the valid flag and the queue alone.
    EXPECT_FALSE(f.fader->setString("loud"));
    EXPECT_FALSE(f.fader->isValid());
    EXPECT_TRUE(sink.take().empty());

    // A leading backslash stands for an unchanged value on every law.
    for (Cparam* p : {f.integer, f.enumeration, f.linear, f.frequency, f.q, f.text, f.fader, f.level})
    {
        const int before = p->getInt();
        EXPECT_TRUE(p->setString("\\")) << p->getName();
        // What follows the backslash is ignored: the integer stays at 4 and does not become 12.
        EXPECT_TRUE(p->setString("\\12")) << p->getName();
        EXPECT_EQ(p->getInt(), before);
    }
    EXPECT_STREQ(f.text->getStringRef(), "");
    EXPECT_TRUE(sink.take().empty());
}

TEST(ParamLaws, NumericTextsNeedADigit)
{
    LawFixture f;
    // Parsing starts at the first character, so a leading blank is refused and padded display text
    // must be trimmed before it is set again. Trailing characters do no harm: "12abc" reads as 12,
    // and "-ooops" passes because it begins with "-oo".
    const struct
    {
        Cparam* param;
        const char* text;
        bool accepted;
    } cases[] = {
        {f.integer, "-", false},   {f.integer, "+", false},    {f.integer, "%", false},   {f.integer, "", false},
        {f.integer, " 3", false},  {f.integer, "12abc", true}, {f.integer, "%11", true},  {f.linear, "-", false},
        {f.linear, "+", false},    {f.linear, ".", false},     {f.frequency, "k", false}, {f.frequency, "k5", true},
        {f.fader, "-", false},     {f.fader, "-o", false},     {f.fader, "-oo", true},    {f.fader, "-ooops", true},
        {f.fader, "  0.0", false}, {f.level, "+", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.param->setString(c.text), c.accepted) << c.param->getName() << " \"" << c.text << "\"";
    // The last accepted integer text was "%11"; the percent sign marks binary, so 2 + 1 = 3.
    EXPECT_EQ(f.integer->getInt(), 3);
}

TEST(ParamLaws, StringsAreCutAndFiltered)
{
    RecordingSink sink;
    LawFixture f;
    EXPECT_TRUE(f.text->setString("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_STREQ(f.text->getStringRef(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(sink.take().size(), 1u);
    // The text is cut to 16 characters before it is compared with the stored one, so repeating the
    // long text is no change.
    EXPECT_TRUE(f.text->setString("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_TRUE(sink.take().empty());

    // The name editor's character set holds a line feed; a name typed with one is stored without it, and no
    // string ever holds a double quote or a control byte.
    EXPECT_TRUE(f.text->setString("Lead\nVox"));
    EXPECT_STREQ(f.text->getStringRef(), "LeadVox");
    EXPECT_TRUE(f.text->setString("\"Kick\"\t\r 1"));
    EXPECT_STREQ(f.text->getStringRef(), "Kick 1");
    EXPECT_EQ(sink.take().size(), 2u);
    EXPECT_TRUE(f.text->setString("Kick\" 1"));
    EXPECT_TRUE(sink.take().empty()); // filters to the text it already holds

    EXPECT_TRUE(f.text->setString(""));
    EXPECT_STREQ(f.text->getStringRef(), "");
    EXPECT_EQ(sink.take().size(), 1u);
    char out[32];
    EXPECT_EQ(f.text->getString(out), 0);
    // For a string the step count is its capacity, not the length of the present text.
    EXPECT_EQ(f.text->getNumSteps(), 16);
    EXPECT_FLOAT_EQ(f.text->getFloat(), 0.0f);
    f.text->setFloat(5.0f);
    EXPECT_EQ(f.text->getInt(), 0);

    // The OSC form's building block stores the same way and posts nothing itself.
    EXPECT_TRUE(f.text->storeText("Bass\x01", 5));
    EXPECT_STREQ(f.text->getStringRef(), "Bass");
    // The result tells whether the stored text changed, so storing "Bass" a second time gives
    // false.
    EXPECT_FALSE(f.text->storeText("Bass", 4));
    EXPECT_TRUE(sink.take().empty());
    EXPECT_FALSE(f.integer->storeText("x", 1));
}

TEST(ParamLaws, RedefinitionAndInertSlots)
{
    RecordingSink sink;
    // An effect slot starts as an integer 0..0 and takes its algorithm's rows.
    Cnode par("par", ntFxparams, 0);
    Cparam* slot = par.addInt("01", 0, 0, 0);
    // Gives the slot a disabled link and, through setInt, a valid value, so the checks after
    // define can show that both are reset.
    slot->disableLink();
    slot->setInt(0);
    sink.take();

    slot->define(-15.0f, 15.0f, 61, "%.1f", unitDb);
    EXPECT_EQ(slot->getType(), ntLin);
    EXPECT_EQ(slot->getNumSteps(), 61);
    EXPECT_FALSE(slot->isValid());
    EXPECT_FALSE(slot->noLink());
    EXPECT_EQ(slot->getUnit(), unitDb);
    EXPECT_TRUE(sink.take().empty());
    slot->setInt(0); // the first set after a redefinition notifies
    EXPECT_EQ(sink.take().size(), 1u);
    // 61 positions over 30 dB lie 0.5 apart: (0 + 15) / 0.5 = 30.
    slot->setFloat(0.0f);
    EXPECT_EQ(slot->getInt(), 30);

    slot->defineEnum(2, onoff);
    EXPECT_EQ(slot->getType(), ntEnum);
    // The old position 30 lies outside a table of two entries, so redefinition must not keep it.
    EXPECT_EQ(slot->getInt(), 0);
    EXPECT_TRUE(slot->setString("ON"));

    // A negative count selects the logarithmic law; its absolute value is the number of positions.
    slot->define(20.0f, 20000.0f, -201, "%k1f", unitHz);
    EXPECT_EQ(slot->getType(), ntLog);
    EXPECT_EQ(slot->getNumSteps(), 201);

    // An inert slot: one position, range 0 to 0; it never divides by zero and reads as its minimum.
    slot->define(0.0f, 0.0f, 1, "0", unitNone);
    char out[32];
    for (float v : {5.0f, -5.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        slot->setFloat(v);
        EXPECT_EQ(slot->getInt(), 0);
    }
    EXPECT_TRUE(slot->setString("3"));
    EXPECT_EQ(slot->getInt(), 0);
    EXPECT_EQ(slot->getFloat(), 0.0f);
    EXPECT_EQ(slot->getNumSteps(), 1);
    slot->getString(out);
    EXPECT_STREQ(out, "0");

    Cparam inertLog("x", 0, 5.0f, 5.0f, -1, "%.1f");
    inertLog.setFloat(3.0f);
    EXPECT_EQ(inertLog.getInt(), 0);
    EXPECT_EQ(inertLog.getFloat(), 5.0f);
}

TEST(ParamLaws, FloatConversionsClampBeforeTruncating)
{
    LawFixture f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (Cparam* p : {f.integer, f.enumeration, f.linear, f.frequency, f.q, f.fader, f.level})
    {
        // Starts away from 0 so that the 0 after NaN proves a move; the two-entry enumeration
        // clamps 3 to 1.
        p->setInt(3);
        // NaN compares false with both ends of a range, so a plain clamp can let it through, and
        // converting it to int is undefined.
        p->setFloat(nan);
        EXPECT_EQ(p->getInt(), 0) << p->getName() << ": NaN gives the lowest position";
        // The Q law runs downward, so its highest value is position 0.
        const int top = p == f.q ? 0 : p->getNumSteps() - 1;
        p->setFloat(inf);
        EXPECT_EQ(p->getInt(), top) << p->getName();
        p->setFloat(3e38f);
        EXPECT_EQ(p->getInt(), top) << p->getName();
        p->setFloat(-inf);
        EXPECT_EQ(p->getInt(), 0) << p->getName(); // at or below 0 a logarithmic law gives position 0
    }
    // A float cannot hold INT_MAX; the nearest one is 2147483648, one too many for an int. The
    // exact ends are therefore expected here, not a float clamp converted back.
    Cparam wide("wide", 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    wide.setFloat(1e30f);
    EXPECT_EQ(wide.getInt(), std::numeric_limits<int>::max());
    wide.setFloat(-1e30f);
    EXPECT_EQ(wide.getInt(), std::numeric_limits<int>::min());
}
} // namespace
