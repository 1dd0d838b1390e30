// End-to-end tests of what the mixer emulator plays of the mixer itself, driven by scripted clients on loopback: the
// effect slots typed by their unit's algorithm on every path that changes it, the snapshot triggers acting and
// returning to idle, the live meter pattern moving each stream within the range its readers take it in, and the event
// log giving every text back to a JSON reader.
#include "e2e/emulator_client_fixture.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <algorithm>
#include <map>
#include <set>

namespace corvel::test
{
namespace
{
using namespace std::chrono_literals;

constexpr int typeDly = 10, typeModd = 26, typeGeq = 28, typeLim = 38, typeHld = 41, typePrn = 46, typeMrl = 53;

class EmulatorModel : public EmulatorClientTest
{
protected:
    // The type tags of /fx/N/par as the emulator answers them.
    std::string slotTags(int unit)
    {
        auto par = ask("/fx/" + std::to_string(unit) + "/par");
        EXPECT_TRUE(par);
        return par ? par->tags : std::string();
    }
};

// "address value" for each message, ints and texts as they are, floats with two decimals.
std::vector<std::string> texts(const std::vector<OscMessage>& list)
{
    std::vector<std::string> out;
    for (const auto& m : list)
    {
        std::string t = m.address;
        for (const auto& a : m.args)
        {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(a.f));
            t += " " + (a.tag == 'i' ? std::to_string(a.i) : a.tag == 'f' ? std::string(buf) : "\"" + a.s + "\"");
        }
        out.push_back(t);
    }
    return out;
}

int16_t meterValue(const std::string& blob, size_t i)
{
    const auto* p = reinterpret_cast<const unsigned char*>(blob.data()) + 4 + 2 * i;
    return static_cast<int16_t>(p[0] | p[1] << 8);
}
} // namespace

TEST_F(EmulatorModel, EffectSlotsAreTypedByTheirUnitsAlgorithmOnEveryPathThatChangesIt)
{
    startEmulator();
    // The fixture's units: HALL (floats), DLY (Mode and the two factors enumerations), GEQ (32 bands), HALL.
    const std::string inert52(52, 'f');
    EXPECT_EQ(slotTags(1), std::string(12, 'f') + inert52);
    EXPECT_EQ(slotTags(2), "ffiii" + std::string(7, 'f') + inert52);

    // An OSC set of the type: the modulation delay's Factor, Serial and Rtype are enumerations of 4, 2 and 3 texts.
    ASSERT_TRUE(ask("/fx/1/type", {OscArg::ofInt(typeModd)}));
    EXPECT_EQ(slotTags(1), "fifffffiiffff" + std::string(51, 'f'));
    struct Set
    {
        std::string address;
        OscArg value;
        std::string answer;
    };
    const Set sets[] = {
        {"/fx/1/par/02", OscArg::ofInt(1), "/fx/1/par/02 1"},            // "1/2" stays "1/2"
        {"/fx/1/par/02", OscArg::ofFloat(1.0f), "/fx/1/par/02 1"},       // a float for an enumeration: skipped
        {"/fx/1/par/02", OscArg::ofInt(9), "/fx/1/par/02 3"},            // clamped to the last of four texts
        {"/fx/1/par/01", OscArg::ofInt(1), "/fx/1/par/01 0.00"},         // an int for a float: skipped
        {"/fx/1/par/01", OscArg::ofFloat(0.25f), "/fx/1/par/01 0.25"},   //
        {"/fx/1/par/06", OscArg::ofFloat(0.5f), "/fx/1/par/06 0.50"},    //
        {"/fx/1/par/14", OscArg::ofFloat(0.5f), "/fx/1/par/14 0.00"},    // beyond the count: inert
        {"/ch/01/mix/fader", OscArg::ofInt(1), "/ch/01/mix/fader 0.00"}, // the same rule for every leaf
    };
    for (const Set& s : sets)
    {
        SCOPED_TRACE(s.address);
        auto answer = ask(s.address, {s.value});
        ASSERT_TRUE(answer);
        EXPECT_EQ(texts({*answer}), std::vector<std::string>{s.answer});
    }
    auto node = [&](const std::string& path)
    {
        send(client, "/node", {OscArg::ofString(path)});
        auto m = client.receiveAddress("node", 2s);
        return m ? m->args[0].s : std::string("(no answer)");
    };
    EXPECT_EQ(node("fx/1/par/01"), "/fx/1/par/01 750\n") << "Time, 1 to 3000 ms: 0.25 stored on the grid";
    EXPECT_EQ(node("fx/1/par/02"), "/fx/1/par/02 #3\n");
    EXPECT_EQ(node("fx/1/par/06"), "/fx/1/par/06 50\n") << "Depth, 0 to 100 %";
    EXPECT_EQ(node("fx/1/par/14"), "/fx/1/par/14 0\n");

    // A set of the /fx/N node: the stereo delay starts with Mode at "X" and both factors at "1".
    ASSERT_TRUE(ask("/fx/1", {OscArg::ofInt(typeDly), OscArg::ofInt(0)}));
    auto par = ask("/fx/1/par");
    ASSERT_TRUE(par);
    EXPECT_EQ(par->tags.substr(0, 12), "ffiiifffffff");
    EXPECT_EQ(par->args[2].i, 1);
    EXPECT_EQ(par->args[3].i, 4);
    EXPECT_FLOAT_EQ(par->args[0].f, 1.0f) << "Mix at its default 100 %";
    // A set of the type it already has leaves the values alone.
    ASSERT_TRUE(ask("/fx/1/par/03", {OscArg::ofInt(2)}));
    ASSERT_TRUE(ask("/fx/1/type", {OscArg::ofInt(typeDly)}));
    EXPECT_EQ(texts({*ask("/fx/1/par/03")}), std::vector<std::string>{"/fx/1/par/03 2"});

    // The set and push commands re-type as well; the graphic equaliser starts flat, a limiter's switches off.
    ASSERT_TRUE(emulator.command("set /fx/3/type ,i " + std::to_string(typeLim)));
    EXPECT_EQ(slotTags(3), "ffffffii" + std::string(56, 'f'));
    ASSERT_TRUE(emulator.command("push /fx/4/type ,i " + std::to_string(typeGeq)));
    EXPECT_TRUE(emulator.stores("/fx/4/par/32", ",f 0.5"));
    EXPECT_FALSE(emulator.command("set /fx/4/par/01 ,i 3")) << "a value of the wrong type is refused";

    // reset and initall bring back the fixture's types with the fixture's values.
    ASSERT_TRUE(emulator.command("reset"));
    EXPECT_EQ(slotTags(3), std::string(32, 'f') + std::string(32, 'f'));
    EXPECT_TRUE(emulator.stores("/fx/1/type", ",i 0"));
    ASSERT_TRUE(ask("/fx/2/type", {OscArg::ofInt(typeModd)}));
    ASSERT_TRUE(ask("/-action/initall", {OscArg::ofInt(1)}));
    EXPECT_EQ(slotTags(2), "ffiii" + std::string(7, 'f') + inert52);
    EXPECT_TRUE(emulator.stores("/fx/2/par/04", ",i 4"));
    EXPECT_EQ(emulator.stop(), 0);
}

TEST_F(EmulatorModel, SnapshotTriggersActThenReturnToIdleForEveryClient)
{
    startEmulator();
    UdpClient other;
    ASSERT_TRUE(other.valid());
    send(client, "/xremotenfb");
    send(other, "/xremotenfb");
    untilBarrier(client);
    untilBarrier(other);

    struct Step
    {
        std::vector<std::pair<std::string, OscArg>> sets;
        std::vector<std::string> sender; // what the setting client receives, in order
    };
    const Step steps[] = {
        // Save into empty slot 4 under the name written first.
        {{{"/-snap/name", OscArg::ofString("Doors")}, {"/-snap/save", OscArg::ofInt(4)}},
         {"/-snap/name \"Doors\"", "/-snap/save 4", "/-snap/04/name \"Doors\"", "/-snap/save 0"}},
        // Load slot 2, then slot 3: the index follows each time.
        {{{"/-snap/load", OscArg::ofInt(2)}}, {"/-snap/load 2", "/-snap/index 2", "/-snap/load 0"}},
        {{{"/-snap/load", OscArg::ofInt(3)}}, {"/-snap/load 3", "/-snap/index 3", "/-snap/load 0"}},
        // Delete slot 4, then save over it again.
        {{{"/-snap/delete", OscArg::ofInt(4)}}, {"/-snap/delete 4", "/-snap/04/name \"\"", "/-snap/delete 0"}},
        {{{"/-snap/save", OscArg::ofInt(4)}}, {"/-snap/save 4", "/-snap/04/name \"Doors\"", "/-snap/save 0"}},
        // Idle stays idle; a slot outside 1-64 only returns to idle.
        {{{"/-snap/load", OscArg::ofInt(0)}}, {"/-snap/load 0"}},
        {{{"/-snap/load", OscArg::ofInt(65)}}, {"/-snap/load 65", "/-snap/load 0"}},
    };
    for (const Step& step : steps)
    {
        for (const auto& [address, value] : step.sets)
            send(client, address, {value});
        const auto mine = texts(untilBarrier(client));
        EXPECT_EQ(mine, step.sender);
        // The other client hears the same, the set forwarded instead of answered.
        EXPECT_EQ(texts(untilBarrier(other)), step.sender);
    }
    EXPECT_TRUE(emulator.stores("/-snap", ",siiii \"Doors\" 3 0 0 0"));
    EXPECT_TRUE(emulator.stores("/-snap/04", ",ss \"Doors\""));

    // The commands store a trigger without acting on it.
    ASSERT_TRUE(emulator.command("set /-snap/load ,i 2"));
    EXPECT_TRUE(texts(untilBarrier(client)).empty());
    EXPECT_TRUE(emulator.stores("/-snap/index", ",i 3"));
    EXPECT_EQ(emulator.stop(), 0);
}

TEST_F(EmulatorModel, LiveMetersSweepEachStreamWithinTheRangeItsReadersTake)
{
    startEmulator({"-c", "meters live", "-c", "set /fx/1/type ,i " + std::to_string(typeLim), "-c",
                   "set /fx/2/type ,i " + std::to_string(typeHld), "-c", "set /fx/3/type ,i " + std::to_string(typePrn),
                   "-c", "set /fx/4/type ,i " + std::to_string(typeMrl)});
    const int counts[10] = {8, 40, 36, 56, 100, 44, 39, 16, 4, 4};
    for (int slot = 0; slot < 10; ++slot)
        send(client, "/batchsubscribe",
             {OscArg::ofString("meters/" + std::to_string(slot)), OscArg::ofString("/meters/" + std::to_string(slot)),
              OscArg::ofInt(0), OscArg::ofInt(0), OscArg::ofInt(1)});

    // The lowest and highest of each value over 60 blobs (three seconds, more than half a sweep).
    std::map<int, std::vector<std::pair<int, int>>> seen;
    std::map<int, int> blobs;
    while (std::count_if(blobs.begin(), blobs.end(), [](const auto& b) { return b.second >= 60; }) < 10)
    {
        auto d = client.receive(2s);
        ASSERT_TRUE(d) << "meter blobs stopped";
        auto m = parseOsc(d->bytes);
        ASSERT_TRUE(m && m->tags == "b");
        const int slot = m->address.back() - '0';
        auto& range = seen[slot];
        if (range.empty())
            range.assign(static_cast<size_t>(counts[slot]), {INT16_MAX, INT16_MIN});
        for (size_t i = 0; i < range.size(); ++i)
        {
            const int v = meterValue(m->args[0].s, i);
            range[i] = {std::min(range[i].first, v), std::max(range[i].second, v)};
        }
        ++blobs[slot];
    }

    // Each value's readers' range in the slot's units, and the least it must move.
    struct Range
    {
        int lo, hi, move;
    };
    const auto rangeOf = [](int slot, int i) -> Range
    {
        const Range level{-60 * 256, 0, 20 * 256}, reduction{-24 * 256, 0, 8 * 256};
        if (slot == 0)
            return i == 2 || i == 3 ? reduction : level;
        if (slot == 6 || slot == 7)
            return reduction;
        if (slot == 4)
            return {-84 * 256, -12 * 256, 20 * 256};
        if (slot == 3 && i % 14 >= 2 && i % 14 < 12)
        {
            // LIM, HLD, PRN and MRL: x = value * 0.000488 up to 0.1, 0.6, 0.95 and 1.
            const int tops[4] = {205, 1229, 1946, 2048};
            return {0, tops[i / 14], tops[i / 14] / 3};
        }
        return level;
    };
    for (int slot = 0; slot < 10; ++slot)
        for (size_t i = 0; i < seen[slot].size(); ++i)
        {
            const Range r = rangeOf(slot, static_cast<int>(i));
            const auto [lo, hi] = seen[slot][i];
            EXPECT_GE(lo, r.lo) << "slot " << slot << " value " << i;
            EXPECT_LE(hi, r.hi) << "slot " << slot << " value " << i;
            EXPECT_GE(hi - lo, r.move) << "slot " << slot << " value " << i << " hardly moves";
        }

    // Back to the ramp: the next blob of a slot is a row of it.
    ASSERT_TRUE(emulator.command("meters ramp"));
    std::set<int> rows;
    for (int k = 0; k < 40; ++k)
    {
        auto m = client.receiveAddress("meters/8", 2s);
        ASSERT_TRUE(m);
        const std::string& b = m->args[0].s;
        const int t = (-meterValue(b, 0) / 256) % 96;
        if (meterValue(b, 1) == -256 * ((4 + t) % 96) && meterValue(b, 3) == -256 * ((12 + t) % 96))
            rows.insert(t);
    }
    EXPECT_FALSE(rows.empty()) << "no ramp row after `meters ramp`";
    EXPECT_EQ(emulator.stop(), 0);
}
// The event log is read by JSON readers: a name in UTF-8 comes back as it was sent, in the set the emulator received
// and in its answer, and a name that is not UTF-8 comes back with U+FFFD where its faulty bytes were, those bytes
// beside it in hexadecimal.
TEST_F(EmulatorModel, TheLogGivesEveryTextBackToAJsonReader)
{
    ScopedTempHome home;
    const juce::File log = home.folder().getChildFile("emulator.log");
    startEmulator({"--log", log.getFullPathName().toStdString()});
    struct Case
    {
        const char* address;
        std::string sent;
        juce::String read; // what a JSON reader gets back
        bool hex;          // the line carries the datagram in hexadecimal
    };
    const juce::String replacement = juce::String::charToString(static_cast<juce::juce_wchar>(0xfffd));
    const Case cases[] = {
        {"/ch/01/config/name", "G\xc3\xa9sang", juce::String::fromUTF8("G\xc3\xa9sang"), false},
        {"/ch/02/config/name", "\xe3\x83\x89\xe3\x83\xa9\xe3\x83\xa0",
         juce::String::fromUTF8("\xe3\x83\x89\xe3\x83\xa9\xe3\x83\xa0"), false},
        {"/ch/03/config/name", "Tab\t\"Q\"\\", "Tab\t\"Q\"\\", false},
        {"/ch/04/config/name", "\xffK\xc3", replacement + "K" + replacement, true},
        {"/ch/05/config/name", "\xed\xa0\x80", replacement + replacement + replacement, true}, // a surrogate
    };
    for (const Case& c : cases)
        ASSERT_TRUE(ask(c.address, {OscArg::ofString(c.sent)})) << c.address;
    ASSERT_TRUE(emulator.command("clients")); // every datagram before it is logged

    const juce::String text = log.loadFileAsString();
    const juce::MemoryBlock bytes = [&]
    {
        juce::MemoryBlock b;
        log.loadFileAsData(b);
        return b;
    }();
    EXPECT_TRUE(juce::CharPointer_UTF8::isValidString(static_cast<const char*>(bytes.getData()),
                                                      static_cast<int>(bytes.getSize())))
        << "the log is UTF-8 throughout";
    juce::StringArray lines;
    lines.addLines(text);
    lines.removeEmptyStrings();
    for (const Case& c : cases)
    {
        int seen = 0;
        for (const juce::String& line : lines)
        {
            const juce::var e = juce::JSON::parse(line);
            ASSERT_TRUE(e.isObject()) << line;
            if (e["addr"].toString() != c.address)
                continue;
            ++seen;
            EXPECT_EQ(e["args"][0].toString(), c.read) << line;
            const std::vector<char> datagram = oscBytes(c.address, {OscArg::ofString(c.sent)});
            const juce::String hex =
                juce::String::toHexString(datagram.data(), static_cast<int>(datagram.size()), 0).toLowerCase();
            EXPECT_EQ(e["hex"].toString(), c.hex ? hex : juce::String()) << line;
        }
        EXPECT_EQ(seen, 2) << c.address << ": the set received and its answer";
    }
}
} // namespace corvel::test
