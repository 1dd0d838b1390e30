// The text functions against every example of their rules: formatting, integer and number parsing, bounded output
// and appending.
#include "model/strings.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
// One argument of a formatting case.
struct Arg
{
    // Tells format() which of the three value fields to pass on; the other fields are ignored.
    enum Kind
    {
        none,
        integer,
        real,
        text,
    } kind = none;
    int i = 0;
    double d = 0.0;
    const char* s = nullptr;
};
// The three one-letter helpers keep the table below short. Each fills one value field and sets the
// kind to match, so a row cannot name one type and carry another.
Arg I(int v)
{
    return {Arg::integer, v, 0.0, nullptr};
}
Arg D(double v)
{
    return {Arg::real, 0, v, nullptr};
}
Arg S(const char* v)
{
    return {Arg::text, 0, 0.0, v};
}

std::string format(const char* f, const Arg& a)
{
    // Filled with 'Z' rather than zeros, so that a terminator in the text must come from the
    // formatter and not from the buffer.
    char out[256];
    std::memset(out, 'Z', sizeof(out));
    int n = 0;
    // Each branch passes the argument with its own type, because the conversion letter in the
    // format decides how the value is read. A row must therefore pair "%d" with an int and "%f"
    // with a double.
    switch (a.kind)
    {
        case Arg::none:
            n = myspf(out, f);
            break;
        case Arg::integer:
            n = myspf(out, f, a.i);
            break;
        case Arg::real:
            n = myspf(out, f, a.d);
            break;
        case Arg::text:
            n = myspf(out, f, a.s);
            break;
    }
    // The return value is the length without the terminator. Checking it here covers each row of
    // the table.
    EXPECT_EQ(n, static_cast<int>(std::strlen(out))) << f;
    return out;
}

struct FormatCase
{
    const char* format;
    Arg arg;
    const char* expected;
};

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// In fixed point the width also limits the text. 12.96 with "%4.2f" gives "12.96", which is cut,
// not rounded again, to "12.9"; 123.4 is cut to "123.", loses the bare point and is padded to "
// 123". In kilo notation "k" replaces the point: 5740 gives "5k74". Rounding comes before the
// choice of notation, so 999.96 becomes "1k00". An unknown letter prints "?" and the rest follows
// as plain text, so "%ld" gives "?d".
const FormatCase formatCases[] = {
    // integers
    {"%02d", I(7), "07"},
    {"%03d", I(42), "042"},
    {"%+03d", I(5), "+05"},
    {"%4d", I(-12), " -12"},
    {"%04d", I(-12), "-012"},
    {"%%%04b", I(5), "%0101"},
    {"%d", I(0), "0"},
    {"%1d", I(123), "123"},
    {"%d", I(std::numeric_limits<int>::min()), "-2147483648"},
    {"%x", I(255), "FF"},
    {"%X", I(-1), "FFFFFFFF"},
    {"%04x", I(10), "000A"},
    {"%b", I(5), "101"},
    {"%+d", I(0), "+0"},
    // fixed point
    {"%.1f", D(3), "3.0"},
    {"%.1f", D(-0.04), "-0.0"},
    {"%.0f", D(2.6), "3"},
    {"%4.2f", D(1.234), "1.23"},
    {"%4.2f", D(12.5), "12.5"},
    {"%4.2f", D(12.96), "12.9"},
    {"%4.2f", D(123.4), " 123"},
    {"%4.2f", D(2000), "2000"},
    {"%3.1f", D(1.23), "1.2"},
    {"%3.1f", D(9.96), " 10"},
    {"%3.1f", D(12.3), " 12"},
    {"%+5.1f", D(-12.34), "-12.3"},
    {"%+5.1f", D(5), " +5.0"},
    {"%+5.1f", D(10), "+10.0"},
    {"%+5.1f", D(0), " +0.0"},
    {"%+5.1f", D(-0.04), " -0.0"},
    {"%+5.2f", D(1.5), "+1.50"},
    {"%+5.2f", D(-15), "-15.0"},
    {"%+.1f", D(3), "+3.0"},
    {"%+f", D(5.2), "+5"},
    {"%f", D(-39.6), "-40"},
    {"%3f", D(12.6), " 13"},
    {"%5.3f", D(0.5), "0.500"},
    {"%06.1f", D(-2.5), "-002.5"},
    // kilo notation
    {"%k1f", D(5740), "5k74"},
    {"%k1f", D(12345), "12k34"},
    {"%k1f", D(20000), "20k00"},
    {"%k1f", D(999.96), "1k00"},
    {"%k1f", D(500), "500.0"},
    {"%.1kf", D(5740), "5k74"},
    {"%.0kf", D(5740), "5k7"},
    {"%.0kf", D(500.4), "500"},
    // NaN and infinity print as 0
    {"%.1f", D(nan), "0.0"},
    {"%+5.1f", D(inf), " +0.0"},
    {"%k1f", D(-inf), "0.0"},
    // texts, repeats, characters, unknown letters
    {"%s", S("abc"), "abc"},
    {"%2s", S("abcd"), "ab"},
    {"%5s", S("ab"), "ab   "},
    {"%3n-", Arg{}, "---"},
    {"%n-", Arg{}, "-"},
    {"a%%b", Arg{}, "a%b"},
    {"%c", I('A'), "A"},
    {"%q", Arg{}, "?"},
    {"%ld", Arg{}, "?d"},
    {"0", Arg{}, "0"},
    {"tail%", Arg{}, "tail"},
};

TEST(Strings, FormatsEveryExample)
{
    for (const auto& c : formatCases)
        EXPECT_EQ(format(c.format, c.arg), c.expected) << "format \"" << c.format << "\"";
}

TEST(Strings, FormatsSeveralArgumentsAndOneValueForAll)
{
    char out[64];
    // 12 is the length of the joined text, dots included.
    EXPECT_EQ(myspf(out, "%d.%d.%d.%d", 192, 168, 1, 20), 12);
    EXPECT_STREQ(out, "192.168.1.20");

    // The single-value form gives integer conversions the saturated truncation and %s the empty text.
    myspfValue(out, sizeof(out), "%d|%.1f|%s|%x", 12.75);
    // From the one value 12.75, "%d" truncates to 12, "%.1f" rounds to 12.8, "%s" prints nothing
    // between the bars, and "%x" prints the truncated 12 as "C".
    EXPECT_STREQ(out, "12|12.8||C");
    // 1e20 does not fit an int and is held at the largest one. Both conversions print the same
    // number, since no argument is used up.
    myspfValue(out, sizeof(out), "%d %d", 1e20);
    EXPECT_STREQ(out, "2147483647 2147483647");
    // NaN has no integer value; it is printed as 0, as the floating-point conversions do.
    myspfValue(out, sizeof(out), "%d", std::nan(""));
    EXPECT_STREQ(out, "0");
}

TEST(Strings, FormatNeverWritesPastItsLimit)
{
    // The limit counts the terminator, so at most limit - 1 characters appear: "%1000d" with limit
    // 8 leaves seven blanks, and limit 1 leaves only the empty text.
    const struct
    {
        const char* format;
        int limit;
        const char* expected;
    } cases[] = {
        {"%1000d", 8, "       "}, {"%.1f", 3, "12"}, {"%999999n-", 5, "----"}, {"abc", 1, ""}, {"%50.30f", 6, "     "},
    };
    for (const auto& c : cases)
    {
        // Larger than the largest limit in the table, so that bytes past the limit can be
        // inspected without leaving the array.
        char out[16];
        std::memset(out, 'Z', sizeof(out));
        // The "%.1f" row needs a value whose text is longer than two characters, so it gets 12.25;
        // the other rows get 5.0 or ignore the value.
        const int n = std::strcmp(c.format, "%.1f") == 0 ? myspfValue(out, c.limit, c.format, 12.25)
                                                         : myspfValue(out, c.limit, c.format, 5.0);
        EXPECT_STREQ(out, c.expected) << c.format;
        // Each row is cut short, so the count must be what was stored and not the length the full
        // text would have had.
        EXPECT_EQ(n, c.limit - 1) << c.format;
        for (int i = c.limit; i < 16; ++i)
            EXPECT_EQ(out[i], 'Z') << c.format << " wrote byte " << i;
    }

    // With limit 0 there is no room even for the terminator, so the buffer must stay as it was.
    char untouched[2] = {'Z', 'Z'};
    EXPECT_EQ(myspfValue(untouched, 0, "%d", 5.0), 0);
    EXPECT_EQ(untouched[0], 'Z');
}

// Marks a row whose length is taken from the text. It must differ from real lengths in the tables,
// and -5 is one of them.
constexpr int whole = -1000;

struct IntCase
{
    const char* text;
    int length; // whole: the text's own length
    int value;
    int used;
};

// A percent sign switches to base 2, where reading stops at the first other digit: "%102" reads
// "10", gives 2 and uses 3 characters. A lone sign is used up and gives 0. On overflow the value
// stays at the limit but the remaining digits are still consumed, so twenty nines use 20.
const IntCase intCases[] = {
    {"12abc", whole, 12, 2},
    {"%0101", whole, 5, 5},
    {"%102", whole, 2, 3},
    {"-", whole, 0, 1},
    {"+", whole, 0, 1},
    {"%", whole, 0, 1},
    {"abc", whole, 0, 0},
    {"#3", whole, 0, 0},
    {"", whole, 0, 0},
    {" 5", whole, 0, 0},
    {"-42", whole, -42, 3},
    {"+7x", whole, 7, 2},
    {"123", 2, 12, 2},
    {"123", 0, 0, 0},
    {"123", -5, 0, 0}, // a negative length reads nothing
    {"2147483647", whole, 2147483647, 10},
    {"-2147483648", whole, std::numeric_limits<int>::min(), 11},
    {"99999999999999999999", whole, std::numeric_limits<int>::max(), 20},
    {"-99999999999999999999", whole, std::numeric_limits<int>::min(), 21},
    {"%11111111111111111111111111111111111111", whole, std::numeric_limits<int>::max(), 39},
};

TEST(Strings, ParsesIntegers)
{
    for (const auto& c : intCases)
    {
        // Starts at a value no row expects, so a parser that leaves the output alone when it reads
        // nothing is noticed: those rows must store 0.
        int v = 99;
        const int length = c.length == whole ? static_cast<int>(std::strlen(c.text)) : c.length;
        EXPECT_EQ(myatoi(&v, c.text, length), c.used) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

struct FloatCase
{
    const char* text;
    int length; // whole: the text's own length
    float value;
    int used;
};

// "k" acts as a decimal point and multiplies by 1000: "5k74" is 5.74 * 1000 = 5740, and "k5" is
// 0.5 * 1000 = 500. Only one separator is accepted, so "1k2.3" stops before the point with 1200
// and 3 characters used.
const FloatCase floatCases[] = {
    {"5k74", whole, 5740.0f, 4}, {"10k4", whole, 10400.0f, 4},  {"k5", whole, 500.0f, 2},
    {"1.5", whole, 1.5f, 3},     {"20k", whole, 20000.0f, 3},   {"1k2.3", whole, 1200.0f, 3},
    {"1.2.3", whole, 1.2f, 3},   {"-12.34", whole, -12.34f, 6}, {"+0.5", whole, 0.5f, 4},
    {"1k00", whole, 1000.0f, 4}, {"0.005", whole, 0.005f, 5},   {"+", whole, 0.0f, 1},
    {".", whole, 0.0f, 1},       {"", whole, 0.0f, 0},          {"abc", whole, 0.0f, 0},
    {"1.25", 3, 1.2f, 3},        {"1.25", 0, 0.0f, 0},
};

TEST(Strings, ParsesNumbers)
{
    for (const auto& c : floatCases)
    {
        float v = 99.0f;
        const int length = c.length == whole ? static_cast<int>(std::strlen(c.text)) : c.length;
        EXPECT_EQ(myatof(&v, c.text, length), c.used) << c.text;
        EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }

    float v = 1.0f;
    // The text shown for minus infinity is no number here: only the minus is used, which leaves
    // negative zero. Since -0.0f equals 0.0f, the sign needs the separate signbit() check.
    EXPECT_EQ(myatof(&v, "-oo", 3), 1);
    EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(std::signbit(v));

    // A long digit run saturates to a finite value; a long run of decimals stays exact enough.
    const std::string nines(400, '9');
    // 400 nines are far beyond the range of a float. The result is held at the largest finite
    // value, and all digits still count as used.
    EXPECT_EQ(myatof(&v, nines.c_str(), 400), 400);
    EXPECT_EQ(v, std::numeric_limits<float>::max());
    const std::string minusNines = "-" + nines + "k99";
    // One sign, 400 digits, "k" and two digits make 404. The factor of 1000 must not turn the held
    // value into infinity either.
    EXPECT_EQ(myatof(&v, minusNines.c_str(), static_cast<int>(minusNines.size())), 404);
    EXPECT_EQ(v, -std::numeric_limits<float>::max());
    const std::string decimals = "0." + std::string(300, '0') + "1";
    // "0.", 300 zeros and "1" make 303 characters. The value is too small for a float and becomes
    // 0.
    EXPECT_EQ(myatof(&v, decimals.c_str(), static_cast<int>(decimals.size())), 303);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(myatof(&v, "3.14159265358979323846264338", 28), 28);
    EXPECT_FLOAT_EQ(v, 3.14159265f);
}

TEST(Strings, AppendsWithinTheBuffer)
{
    char b[8] = "abc";
    EXPECT_STREQ(stringAppend(b, "de", 8), "abcde");
    // The size counts the terminator, so 8 bytes hold 7 characters: after "abcde" only "fg" still
    // fits and "hij" is dropped.
    EXPECT_STREQ(stringAppend(b, "fghij", 8), "abcdefg");
    EXPECT_STREQ(stringAppend(b, "x", 8), "abcdefg"); // full: unchanged

    // Holds no terminator within its size, so there is no end to append at and the bytes must stay
    // unchanged. It is compared with memcmp because a string comparison would read past the array.
    char unterminated[4] = {'w', 'x', 'y', 'z'};
    stringAppend(unterminated, "q", 4);
    EXPECT_EQ(std::memcmp(unterminated, "wxyz", 4), 0);

    char empty[1] = {0};
    EXPECT_STREQ(stringAppend(empty, "abc", 1), "");
}

TEST(Strings, StorableTextDropsQuotesAndControlBytes)
{
    char out[8];
    // Unlike the limit of myspfValue(), this one leaves out the terminator, so 7 goes with a
    // buffer of 8. The source length 9 is the 8 bytes of the text and its NUL.
    EXPECT_EQ(copyStorableText(out, 7, "a\"b\nc\td\x1f", 9), 4);
    EXPECT_STREQ(out, "abcd");
    // The limit applies to what is stored: the dropped quote takes no room, so three letters still
    // fit.
    EXPECT_EQ(copyStorableText(out, 3, "\"abcdef", 7), 3);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(copyStorableText(out, 7, "ab\0cd", 5), 2); // ends at a NUL
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(copyStorableText(out, 7, "\xc3\xa9", 2), 2); // bytes above 127 are kept
}

// A stored text is always valid UTF-8: a text from the mixer or a file with a broken sequence would otherwise make
// every reader of the text run past its end.
TEST(Strings, StorableTextIsAlwaysValidUtf8)
{
    struct Case
    {
        const char* text;
        int length;
        int maxChars;
        const char* stored;
    };
    // Each byte that is not part of a valid sequence becomes one "?", so a three-byte surrogate
    // gives three. The length and the limit both count bytes: with a limit of 4, "abc" leaves one
    // byte, too few for a two-byte character, and the text ends there instead of being split.
    const Case cases[] = {
        {"caf\xc3\xa9", 5, 16, "caf\xc3\xa9"},                                   // two-byte character kept
        {"\xe2\x82\xac\xf0\x9f\x8e\xb5", 7, 16, "\xe2\x82\xac\xf0\x9f\x8e\xb5"}, // three and four bytes
        {"ab\xc3", 3, 16, "ab?"},                                                // cut short at the end of the text
        {"ab\xc3\xa9", 3, 16, "ab?"},                                            // cut short by the length
        {"\xa9z", 2, 16, "?z"},                                                  // stray continuation byte
        {"\xc0\xafx", 3, 16, "??x"},                                             // overlong form
        {"\xed\xa0\x80", 3, 16, "???"},                                          // surrogate
        {"\xf4\x90\x80\x80", 4, 16, "????"},                                     // above U+10FFFF
        {"\xff\xfe", 2, 16, "??"},                                               // bytes that never occur
        {"\xe2\x82\"", 3, 16, "??"},  // sequence broken by a quote, which is dropped
        {"abc\xc3\xa9", 5, 4, "abc"}, // a character that does not fit whole is left out
        {"ab\xe2\x82\xac", 5, 4, "ab"},
    };
    for (const Case& c : cases)
    {
        // The largest limit in the table is 16, plus one byte for the terminator.
        char out[17];
        const int n = copyStorableText(out, c.maxChars, c.text, c.length);
        EXPECT_STREQ(out, c.stored) << c.text;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.stored))) << c.text;
        // Asks JUCE's own validator as well, so the check does not rest on the expected texts
        // alone.
        EXPECT_TRUE(juce::CharPointer_UTF8::isValidString(out, n)) << c.text;
    }
}
} // namespace
