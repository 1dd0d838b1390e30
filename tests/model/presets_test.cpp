// The 22 built-in preset texts: each is found by its resource name, is plain ASCII, and applies with every line but a
// routing preset's title succeeding; the gate and compressor presets hold exactly the law values their strip then
// writes; the title lines change nothing; and the loaders' choices by kind, index and band count.
#include "model/logic.h"

#include "fresh_root.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using corvel::test::dumpOf;
using corvel::test::paramAt;
using corvel::test::ScopedMixerTree;
using corvel::test::textAt;

// Applies the preset texts to mixer trees and compares what the trees then hold. The table pairs
// each text with the node its lines start from, which Tbase selects; one test feeds the lines to
// processLine one at a time, while the last two go through the loader functions. A ScopedMixerTree
// is opened for each preset or group of checks to keep their effects apart. dumpOf serves as a
// snapshot, both to compare results and to show that a refused call changed nothing.
enum class Tbase
{
    channel,
    bus,
    root,
};

struct sPreset
{
    const char* name;
    Tbase base;
    bool titled; // a routing preset: a title line, then a blank line
};

const sPreset presets[] = {
    {"eq4band_init", Tbase::channel, false},     {"eq6band_init", Tbase::bus, false},
    {"KickGate_chn", Tbase::channel, false},     {"SnareGate_chn", Tbase::channel, false},
    {"AcousticGate_chn", Tbase::channel, false}, {"VocalGate_chn", Tbase::channel, false},
    {"KickComp_chn", Tbase::channel, false},     {"SnareComp_chn", Tbase::channel, false},
    {"BassComp_chn", Tbase::channel, false},     {"VocalComp_chn", Tbase::channel, false},
    {"usb_return1_rout", Tbase::root, true},     {"usb_return2_rout", Tbase::root, true},
    {"usb_return3_rout", Tbase::root, true},     {"usb_return4_rout", Tbase::root, true},
    {"usb_send1_rout", Tbase::root, true},       {"usb_send2_rout", Tbase::root, true},
    {"usb_send3_rout", Tbase::root, true},       {"usb_send4_rout", Tbase::root, true},
    {"quillo1_rout", Tbase::root, true},         {"quillo2_rout", Tbase::root, true},
    {"quillo3_rout", Tbase::root, true},         {"quillo4_rout", Tbase::root, true},
};

// Splits at line feeds without keeping them. A blank line comes back as an empty string, and a
// line feed at the very end gives no extra entry.
std::vector<std::string> linesOf(const char* text, int length)
{
    std::vector<std::string> lines;
    std::string line;
    for (int i = 0; i < length; ++i)
    {
        if (text[i] == '\n')
        {
            lines.push_back(line);
            line.clear();
        }
        else
            line += text[i];
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The words of a line: written value texts may carry leading blanks of their field width.
std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    // The appended blank ends the last word, which would otherwise stay in the buffer and be lost.
    for (const char c : line + " ")
    {
        if (c != ' ')
            word += c;
        else if (!word.empty())
        {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// An unknown name gives an empty string, which the line count checks in the callers then catch.
std::string presetText(const char* name)
{
    int length = 0;
    const char* text = getPresetResource(name, length);
    return text != nullptr ? std::string(text, static_cast<size_t>(length)) : std::string();
}

// The config/chlink switches: positions and whether they were ever set.
std::vector<int> chlinkState(const Croot& tree)
{
    std::vector<int> out;
    // Packs both facts into one number: position 0 gives 0 if never set and 1 if set, and position
    // 1 when set gives 3. Setting a switch to the position it already has therefore still shows.
    for (const Cparam* p : tree.config->chlink)
        out.push_back(p->getInt() * 2 + (p->isValid() ? 1 : 0));
    return out;
}

TEST(Presets, EveryTextIsFoundAndIsPlainAscii)
{
    for (const sPreset& p : presets)
    {
        int length = -1;
        const char* text = getPresetResource(p.name, length);
        ASSERT_NE(text, nullptr) << p.name;
        EXPECT_EQ(static_cast<size_t>(length), std::strlen(text)) << p.name;
        EXPECT_GT(length, 0) << p.name;
        for (int i = 0; i < length; ++i)
            EXPECT_TRUE(text[i] == '\n' || (text[i] >= 32 && text[i] < 127)) << p.name << " byte " << i;
        EXPECT_EQ(text[length - 1], '\n') << p.name;
    }
    // Starts at 7 so that the 0 afterwards proves a failed lookup clears the length. The name must
    // be complete: without its "_chn" ending it is not found.
    int length = 7;
    EXPECT_EQ(getPresetResource("KickGate", length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(getPresetResource(nullptr, length), nullptr);
}

TEST(Presets, EveryLineButTheTitleApplies)
{
    for (const sPreset& p : presets)
    {
        ScopedMixerTree tree;
        // Preset lines are relative to this node, so a channel preset applied at the root would
        // not find its targets.
        Cnode* base = p.base == Tbase::channel ? static_cast<Cnode*>(tree->ch[4])
                      : p.base == Tbase::bus   ? static_cast<Cnode*>(tree->ch[stripFirstBus])
                                               : static_cast<Cnode*>(&*tree);
        const std::string text = presetText(p.name);
        const std::vector<std::string> lines = linesOf(text.data(), static_cast<int>(text.size()));
        ASSERT_GE(lines.size(), 2u) << p.name;
        // processLine receives this by address on every call, so it is set once for each preset
        // and carried from line to line.
        Cnode* current = base;
        for (size_t i = 0; i < lines.size(); ++i)
        {
            const bool title = p.titled && i == 0;
            if (title)
            {
                // The sixth character from the end is the digit before "_rout": the text of
                // usb_send3_rout must begin with "//3. ".
                EXPECT_EQ(lines[i].rfind("//" + std::to_string(p.name[std::strlen(p.name) - 6] - '0') + ". ", 0), 0u)
                    << p.name;
                const std::vector<int> before = chlinkState(*tree);
                const std::string all = dumpOf(*tree);
                EXPECT_FALSE(base->processLine(lines[i].c_str(), &current)) << p.name;
                EXPECT_EQ(chlinkState(*tree), before) << p.name;
                EXPECT_EQ(dumpOf(*tree), all) << p.name;
                EXPECT_EQ(current, base);
            }
            else
            {
                // The blank second line of a routing preset has to return true as well; the title
                // is the one line allowed to fail.
                EXPECT_TRUE(base->processLine(lines[i].c_str(), &current)) << p.name << ": " << lines[i];
            }
        }
        if (p.titled)
        {
            EXPECT_TRUE(lines[1].empty()) << p.name;
        }
    }
}

TEST(Presets, GateAndCompressorPresetsHoldTheLawValuesTheStripWrites)
{
    // The order matters because kind * 4 + index picks the name: kind 1 with index 2 is entry 6,
    // BassComp_chn. The loader itself takes 3 for gates and 9 for compressors.
    const char* const names[] = {"KickGate_chn", "SnareGate_chn", "AcousticGate_chn", "VocalGate_chn",
                                 "KickComp_chn", "SnareComp_chn", "BassComp_chn",     "VocalComp_chn"};
    for (int kind = 0; kind < 2; ++kind)
        for (int index = 0; index < 4; ++index)
        {
            ScopedMixerTree tree;
            Cchannel* strip = tree->ch[4];
            // Set before loading so that the comparison can tell whether the compressor preset
            // left it alone; ON is the word appended to the preset's first line there.
            strip->dyn->autotime->setString("ON");
            EXPECT_TRUE(loadPresetFile(kind == 0 ? 3 : 9, 4, index)) << index;
            const std::string name = names[kind * 4 + index];
            const std::string text = presetText(name.c_str());
            const std::vector<std::string> lines = linesOf(text.data(), static_cast<int>(text.size()));
            // With the strip's path length passed in, the dumped lines begin below the strip, as
            // the preset's own lines do, and the words can be compared directly.
            const std::string written =
                dumpOf(kind == 0 ? static_cast<Cnode&>(*strip->gate) : *strip->dyn, strip->getPathLen());
            const std::vector<std::string> writtenLines = linesOf(written.data(), static_cast<int>(written.size()));
            ASSERT_EQ(lines.size(), 2u);
            ASSERT_EQ(writtenLines.size(), 2u);
            // The compressor line gives no value for "auto", which keeps its own.
            EXPECT_EQ(wordsOf(writtenLines[0]), wordsOf(kind == 0 ? lines[0] : lines[0] + " ON")) << name;
            EXPECT_EQ(wordsOf(writtenLines[1]), wordsOf(lines[1])) << name;
        }
}

TEST(Presets, LoaderChoices)
{
    {
        ScopedMixerTree tree;
        // Starts from something other than SELF, so the check after loading proves that the preset
        // writes the key source.
        paramAt(*tree, "ch/05/gate/keysrc")->setString("Ch02");
        EXPECT_TRUE(loadPresetFile(3, 4, 0));
        EXPECT_EQ(textAt(*tree, "ch/05/gate/mode"), "GATE");
        EXPECT_EQ(textAt(*tree, "ch/05/gate/thr"), "-32.5");
        EXPECT_EQ(textAt(*tree, "ch/05/gate/keysrc"), "SELF");
        EXPECT_EQ(textAt(*tree, "ch/05/gate/filter/type"), "HC12");
        // Strip index 4 is channel 05. Its two neighbours must still agree, so a gate written one
        // channel too low or too high would show here.
        EXPECT_EQ(textAt(*tree, "ch/04/gate/thr"), textAt(*tree, "ch/06/gate/thr"));

        EXPECT_TRUE(loadPresetFile(9, 4, 2));
        EXPECT_EQ(textAt(*tree, "ch/05/dyn/thr"), "-31.0");
        EXPECT_EQ(textAt(*tree, "ch/05/dyn/release"), "18");
        EXPECT_EQ(textAt(*tree, "ch/05/dyn/filter/type"), "2.0");

        // One snapshot covers seven refusals: preset index 7 and -1, strip 32, routing kinds 4 and
        // 0, routing index 4, and strip -1 for the equaliser.
        const std::string before = dumpOf(*tree);
        EXPECT_FALSE(loadPresetFile(3, 4, 7));
        EXPECT_FALSE(loadPresetFile(3, 4, -1));
        EXPECT_FALSE(loadPresetFile(3, 32, 0));
        EXPECT_FALSE(loadRoutingPreset(4, 0));
        EXPECT_FALSE(loadRoutingPreset(0, 0));
        EXPECT_FALSE(loadRoutingPreset(1, 4));
        EXPECT_FALSE(loadIniteqfile(-1, 4));
        EXPECT_EQ(dumpOf(*tree), before);
    }

    // USB sends 2 and USB returns 2 are the same text: their effect is the same.
    std::string viaSends, viaReturns;
    {
        ScopedMixerTree tree;
        // False does not mean that nothing was applied: the lines after the title still take
        // effect, as the next checks show.
        EXPECT_FALSE(loadRoutingPreset(2, 2)); // its title line is refused
        viaSends = dumpOf(*tree);
        EXPECT_EQ(textAt(*tree, "routing/usb/07/src"), "Ch07");
        EXPECT_EQ(textAt(*tree, "ch/07/config/rtnsrc"), "U07");
        EXPECT_EQ(textAt(*tree, "ch/07/preamp/rtnsw"), "ON");
    }
    {
        ScopedMixerTree tree;
        EXPECT_FALSE(loadRoutingPreset(1, 2));
        viaReturns = dumpOf(*tree);
    }
    EXPECT_EQ(viaSends, viaReturns);
    {
        ScopedMixerTree tree;
        // The result is not checked, since the refused title line makes it false even when the
        // routing is applied.
        loadRoutingPreset(3, 3);
        EXPECT_EQ(textAt(*tree, "routing/dremon/16/src"), "U16");
        loadRoutingPreset(2, 3);
        EXPECT_EQ(textAt(*tree, "routing/usb/08/src"), "Fx4R");
        EXPECT_EQ(textAt(*tree, "routing/usb/18/pos"), "PRE");
    }

    // Equaliser start settings: a channel has four bands, so the six-band text fails on bands 5 and 6.
    {
        ScopedMixerTree tree;
        EXPECT_TRUE(loadIniteqfile(0, 4));
        EXPECT_EQ(textAt(*tree, "ch/01/eq/4/type"), "HShv");
        // The failure does not undo the lines that worked: bands 1 to 4 of the six-band text are
        // written, so band 4 goes from HShv to PEQ.
        EXPECT_FALSE(loadIniteqfile(0, 6));
        EXPECT_EQ(textAt(*tree, "ch/01/eq/1/type"), "LShv");
        EXPECT_EQ(textAt(*tree, "ch/01/eq/4/type"), "PEQ");
        EXPECT_EQ(textAt(*tree, "ch/01/eq/4/f"), "1k97");
        // A bus has bands 5 and 6, so the text that failed on the channel succeeds here.
        EXPECT_TRUE(loadIniteqfile(stripFirstBus, 6));
        EXPECT_EQ(textAt(*tree, "bus/1/eq/6/type"), "HShv");
        EXPECT_EQ(textAt(*tree, "bus/1/eq/5/type"), "PEQ");
    }
}
} // namespace
