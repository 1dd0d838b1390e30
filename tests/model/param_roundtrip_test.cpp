// The text round trip of every law over every position: a value's text read back and written again is a fixed
// point after the first pass, and the text's value lies within its display step of the original. The laws and
// formats are those of the mixer tree's schema rows.
#include "model/pfactory.h"
#include "model/strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace
{
const char* const ratios[] = {"1.1", "1.3", "1.5", "2.0", "2.5", "3.0", "4.0", "5.0", "7.0", "10", "20", "100"};

struct LawCase
{
    const char* name;
    std::unique_ptr<Cparam> param;
    // Fields with a width lose decimals that do not fit and are truncated after rounding at the requested precision,
    // so their text may lie up to one display step from the value instead of half of one.
    bool truncates;
};

std::vector<LawCase> schemaLaws()
{
    std::vector<LawCase> laws;
    auto add = [&laws](const char* name, Cparam* p, bool truncates) {
        laws.push_back({name, std::unique_ptr<Cparam>(p), truncates});
    };
    add("fader", new Cparam("fader", 0, 0.0f, 0.0f, 1024, "#f"), false);
    add("level", new Cparam("level", 0, 0.0f, 0.0f, 161, "#l"), false);
    add("rtntrim", new Cparam("rtntrim", 0, -18.0f, 18.0f, 145, "%+.1f"), false);
    add("thr", new Cparam("thr", 0, -80.0f, 0.0f, 161, "%.1f"), false);
    add("knee", new Cparam("knee", 0, 0.0f, 5.0f, 6, "%1f"), true);
    add("mgain", new Cparam("mgain", 0, 0.0f, 24.0f, 49, "%4.2f"), true);
    add("attack", new Cparam("attack", 0, 0.0f, 120.0f, 121, "%.0f"), false);
    add("eqgain", new Cparam("g", 0, -15.0f, 15.0f, 121, "%+5.2f"), true);
    add("pan", new Cparam("pan", 0, -100.0f, 100.0f, 101, "%+f"), false);
    add("weight", new Cparam("weight", 0, -12.0f, 12.0f, 49, "%+5.1f"), true);
    add("hold", new Cparam("hold", 0, 0.02f, 2000.0f, -101, "%4.2f"), true);
    add("release", new Cparam("release", 0, 5.0f, 4000.0f, -101, "%.0f"), false);
    add("freq", new Cparam("f", 0, 20.0f, 20000.0f, -201, "%k1f"), true);
    add("hpf", new Cparam("hpf", 0, 20.0f, 400.0f, -101, "%3f"), true);
    add("q", new Cparam("q", 0, 10.0f, 0.3f, -72, "%3.1f"), true);
    add("decay", new Cparam("decay", 0, 0.25f, 16.0f, -19, "%.2f"), false);
    add("color", new Cparam("color", 0, 0, 15), false);
    add("mask", new Cparam("mask", 0, 0, 15, "%%%04b"), false);
    add("etime", new Cparam("etime", 0, -1000, 35999), false);
    add("ratio", new Cparam("ratio", 0, 12, ratios), false);
    return laws;
}

// The step of the last digit a text shows: "12.5" 0.1, "5k74" 10, "-40" 1.
double displayStep(const std::string& text)
{
    const size_t point = text.find_first_of(".k");
    if (point == std::string::npos)
        return 1.0;
    const int decimals = static_cast<int>(text.size() - point - 1);
    return (text[point] == 'k' ? 1000.0 : 1.0) * std::pow(10.0, -decimals);
}

std::string show(const Cparam& p)
{
    char out[64];
    p.getString(out);
    return out;
}

// Reads a text back the way the parameter text reader does: leading blanks are skipped.
bool readBack(Cparam& p, const std::string& text)
{
    const size_t start = text.find_first_not_of(' ');
    return start != std::string::npos && p.setString(text.c_str() + start);
}

TEST(ParamRoundTrip, TextsReadBackToAFixedPoint)
{
    for (LawCase& law : schemaLaws())
    {
        Cparam& p = *law.param;
        const bool exact = p.getType() == ntInt || p.getType() == ntEnum;
        for (int position = p.getMin(); position <= p.getMax(); ++position)
        {
            p.setInt(position);
            const float value = p.getFloat();
            const std::string first = show(p);
            ASSERT_TRUE(readBack(p, first)) << law.name << " " << position << " \"" << first << "\"";
            const int reread = p.getInt();
            if (exact)
            {
                EXPECT_EQ(reread, position) << law.name << " \"" << first << "\"";
            }

            const std::string second = show(p);
            ASSERT_TRUE(readBack(p, second)) << law.name << " \"" << second << "\"";
            EXPECT_EQ(p.getInt(), reread)
                << law.name << " from " << position << ": \"" << first << "\" then \"" << second << "\"";
            EXPECT_EQ(show(p), second) << law.name;

            if (exact)
                continue;
            if (first == "  -oo")
            {
                EXPECT_EQ(reread, 0) << law.name;
                continue;
            }
            float shown = 0.0f;
            const std::string trimmed = first.substr(first.find_first_not_of(' '));
            myatof(&shown, trimmed.c_str(), static_cast<int>(trimmed.size()));
            const double step = displayStep(trimmed);
            const double tolerance = (law.truncates ? step : step / 2) + 1e-4 * std::fabs(value) + 1e-6;
            EXPECT_LE(std::fabs(shown - value), tolerance)
                << law.name << " at " << position << ": " << value << " shown \"" << first << "\"";
        }
    }
}

TEST(ParamRoundTrip, StringsAndEnumerationsReadBackExactly)
{
    Cparam name("name", 0, 16);
    for (const char* text : {"", "Kick In", "ABCDEFGHIJKLMNOP", "#3", "%01"})
    {
        ASSERT_TRUE(name.setString(text));
        char out[32];
        name.getString(out);
        EXPECT_STREQ(out, text);
    }
}
} // namespace
