// The files and the copy buffer keep every position: a scene saved and loaded, a channel preset of each kind and a
// paste each bring back every position exactly, with faders, equaliser Qs, gate and compressor times and the low cut
// at positions whose display text a neighbour shares. A text compared with a text cannot show this: a shifted value
// writes the same text again.
#include "utility/preset_fixture.h"

#include "model/fresh_root.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{
using corvel::test::dumpOf;
using corvel::test::PresetTest;
using corvel::test::valuesOf;

// The parameters below `node` (without "-" branches), in tree order.
void collect(Cnode& node, std::vector<Cparam*>& out)
{
    if (node.isParam())
    {
        out.push_back(static_cast<Cparam*>(&node));
        return;
    }
    for (Cnode* c = node.firstChild(); c != nullptr; c = c->nextSibling())
        if (c->getName()[0] != '-')
            collect(*c, out);
}

std::vector<Cparam*> paramsBelow(Cnode& node)
{
    std::vector<Cparam*> out;
    collect(node, out);
    return out;
}

// The parameters of a strip's sections, named by their paths below the strip.
std::vector<Cparam*> sectionParams(Cchannel& strip, std::initializer_list<const char*> sections)
{
    std::vector<Cparam*> out;
    for (const char* s : sections)
    {
        Cnode* n = strip.locateChild(s);
        EXPECT_NE(n, nullptr) << s;
        if (n != nullptr)
            collect(*n, out);
    }
    return out;
}

// The parameters whose values differ between two lists of the same parameters, the first few named.
std::string differences(const std::vector<Cparam*>& params, const std::vector<std::string>& expected,
                        const std::vector<std::string>& actual)
{
    std::string out;
    int count = 0;
    for (size_t i = 0; i < params.size(); ++i)
        if (expected[i] != actual[i] && ++count <= 8)
            out += std::string("\n  ") + params[i]->getPath() + ": " + expected[i] + " came back as " + actual[i];
    return count == 0 ? std::string() : std::to_string(count) + " values differ:" + out;
}

// Random positions (and names) for every parameter of a strip, then each of the laws that lost values in the files
// at such a position: the fader at 259 ("-29.7", like 260), every Q at 39 ("1.5", like 38), hold 1, release 1 and
// the low cut 1.
void fillWithCollisions(Cchannel& strip, std::mt19937& random)
{
    for (Cparam* p : paramsBelow(strip))
    {
        if (p->lawType() == ntString)
            p->setString(("S" + std::to_string(random() % 1000)).c_str());
        else
            p->setInt(std::uniform_int_distribution<int>(p->getMin(), p->getMax())(random));
    }
    strip.mix->fader->setInt(259);
    for (int b = 1; b <= 6; ++b)
        if (auto* q = static_cast<Cparam*>(strip.locateChild(("eq/" + std::to_string(b) + "/q").c_str())))
            q->setInt(39);
    for (const char* path : {"gate/hold", "dyn/hold", "gate/release", "dyn/release", "preamp/hpf"})
        if (auto* p = static_cast<Cparam*>(strip.locateChild(path)))
            p->setInt(1);
}

// Another position (or text) for every parameter of a list.
void moveAll(const std::vector<Cparam*>& params)
{
    for (Cparam* p : params)
    {
        if (p->lawType() == ntString)
            p->setString("moved");
        else if (p->getNumSteps() > 1)
            p->setInt(p->getMin() + (p->getInt() - p->getMin() + 1) % p->getNumSteps());
    }
}

// The written text of a list of parameters with `cut` leading path characters left out. It comes back once a load
// has applied them, even where positions moved (a moved value writes its neighbour's text).
std::string textOf(const std::vector<Cparam*>& params, int cut = 0)
{
    std::string out;
    for (const Cparam* p : params)
        out += dumpOf(*p, cut);
    return out;
}

TEST_F(PresetTest, ASceneBringsBackEveryPosition)
{
    std::mt19937 random(35);
    for (Cchannel* strip : root->ch)
        fillWithCollisions(*strip, random);
    root->dca[0]->fader->setInt(259);
    const std::vector<Cparam*> params = paramsBelow(*root);
    const std::vector<std::string> saved = valuesOf(params);
    const std::string savedText = textOf(params);
    files.answerWith(inHome("show.scn"));
    preset->saveScene("");
    ASSERT_TRUE(inHome("show.scn").existsAsFile());

    std::vector<Cparam*> strips;
    for (Cchannel* strip : root->ch)
        collect(*strip, strips);
    collect(*root->dca[0], strips);
    moveAll(strips);
    preset->loadScene();
    ASSERT_TRUE(pumpUntil([&] { return textOf(params) == savedText; }));
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(differences(params, saved, valuesOf(params)), "");
}

TEST_F(PresetTest, AChannelPresetOfEachKindBringsBackEveryPosition)
{
    struct Case
    {
        int kind;
        std::initializer_list<const char*> sections; // what the kind holds, below the strip
    };
    const Case cases[] = {
        {1, {"config/name", "config/color", "preamp", "gate", "eq", "dyn", "mix"}},
        {2, {"preamp", "config/insrc", "config/rtnsrc"}},
        {3, {"gate"}},
        {4, {"eq"}},
        {5, {"dyn"}},
        {6, {"mix/01", "mix/02", "mix/03", "mix/04", "mix/05", "mix/06", "mix/07", "mix/08", "mix/09", "mix/10"}},
        {7, {"mix/on", "mix/fader", "mix/lr", "mix/pan"}},
    };
    std::mt19937 random(35);
    Cchannel& strip = *root->ch[2];
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        fillWithCollisions(strip, random);
        const std::vector<Cparam*> params = sectionParams(strip, c.sections);
        const std::vector<std::string> saved = valuesOf(params);
        const std::string savedText = textOf(params);
        select(2);
        const juce::File file = inHome("kind" + juce::String(c.kind) + ".chn");
        files.answerWith(file);
        preset->savePreset(c.kind, "title");
        ASSERT_TRUE(file.existsAsFile());

        moveAll(params);
        preset->loadPreset(0);
        ASSERT_TRUE(pumpUntil([&] { return textOf(params) == savedText; }));
        ASSERT_TRUE(drainQueue());
        EXPECT_EQ(differences(params, saved, valuesOf(params)), "");
    }
}

TEST_F(PresetTest, APasteBringsBackEveryPosition)
{
    for (int s = 0; s < Cpasteselect::numSections; ++s)
        local->chan->pastescope[s]->setInt(1);
    std::mt19937 random(35);
    Cchannel &from = *root->ch[0], &to = *root->ch[5];
    fillWithCollisions(from, random);
    fillWithCollisions(to, random);
    // Everything but the routing sources, the insert, the groups and the automix, which are never pasted.
    const std::initializer_list<const char*> pasted = {"config/name", "config/color", "preamp", "gate",
                                                       "eq",          "dyn",          "mix"};
    const std::vector<Cparam*> source = sectionParams(from, pasted);
    const std::vector<Cparam*> target = sectionParams(to, pasted);
    ASSERT_EQ(source.size(), target.size());
    select(0);
    preset->copy(0);
    select(5);
    preset->paste();
    ASSERT_TRUE(pumpUntil([&] { return textOf(target, to.getPathLen()) == textOf(source, from.getPathLen()); }));
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(differences(target, valuesOf(source), valuesOf(target)), "");
}
} // namespace
