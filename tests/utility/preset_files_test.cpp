// The scene, channel-preset and effect-preset files through the real file manager: the scene's round trip as a fixed
// point and without "-" branches, the seven preset kinds on every strip class with their default names and no-data
// boxes, a complete channel preset on a bus, an effect preset of another algorithm, hostile lines of every kind,
// the overwrite question and the failure boxes, and the effect-parameter requests after a scene load.
#include "utility/preset_fixture.h"

#include "model/fresh_root.h"
#include "model/logic.h"

#include <gtest/gtest.h>

namespace
{
using corvel::test::dumpOf;
using corvel::test::paramAt;
using corvel::test::PresetTest;
using corvel::test::textAt;
using Tchoice = Cfiledialogs::Tchoice;

// Sets a parameter from its text form, with a path that has no leading slash. A failed assertion
// here leaves only this helper; the test goes on with its next line.
void set(const char* path, const char* value)
{
    Cparam* p = paramAt(*root, path);
    ASSERT_NE(p, nullptr) << path;
    ASSERT_TRUE(p->setString(value)) << path << " " << value;
}

TEST_F(PresetTest, ASceneSavedAndLoadedAgainIsAFixedPointWithoutDashBranches)
{
    set("ch/01/config/name", "Kick");
    set("ch/01/mix/fader", "-12.5");
    set("bus/2/eq/5/g", "+4.5");
    set("fx/1/type", "DLY");
    const juce::File first = inHome("shows/first.scn");
    ASSERT_TRUE(first.getParentDirectory().createDirectory().wasOk());
    files.answerWith(first);
    preset->saveScene("");
    // Kept as the reference for both the reloaded tree and the second file.
    const std::string saved = read(first);
    ASSERT_FALSE(saved.empty());
    // The newline in front ties the match to the start of a line, so the path is complete and not
    // the tail of a longer one.
    EXPECT_NE(saved.find("\n/ch/01/config \"Kick\" "), std::string::npos) << "full paths from the root";
    EXPECT_EQ(saved.find("\n/-"), std::string::npos) << "no line of a \"-\" branch";
    EXPECT_EQ(saved.find("\n-"), std::string::npos);
    EXPECT_EQ(juce::File::getCurrentWorkingDirectory(), home.folder()) << "a new file leaves the working directory";

    set("ch/01/config/name", "Snare");
    set("ch/01/mix/fader", "0.0");
    set("bus/2/eq/5/g", "-3.0");
    set("fx/1/type", "HALL");
    set("routing/usb/04/src", "Bus2");
    // The scripted answer is still the first file, so this loads what was just saved. The USB
    // source changed above was not set before the save, so the load has to bring back untouched
    // values too.
    preset->loadScene();
    EXPECT_EQ(juce::File::getCurrentWorkingDirectory(), first.getParentDirectory()) << "a load moves it";
    // The saved text has the same form as a dump of the whole tree, so one comparison covers every
    // line of the file.
    EXPECT_TRUE(pumpUntil([&] { return dumpOf(*root) == saved; })) << "the load restores what was saved";
    ASSERT_TRUE(drainQueue());

    const juce::File second = inHome("second.scn");
    files.answerWith(second);
    preset->saveScene("");
    EXPECT_EQ(read(second), saved);
    // One save, one load and one more save; the checks below read the entries by index.
    ASSERT_EQ(files.requests.size(), 3u);
    EXPECT_EQ(files.requests[0].title, "Save as scene file...");
    EXPECT_EQ(files.requests[0].choice, Tchoice::save);
    EXPECT_EQ(files.requests[0].filter, "*.scn");
    EXPECT_EQ(files.requests[0].start, home.folder());
    EXPECT_EQ(files.requests[1].title, "Please select scene file...");
    EXPECT_EQ(files.requests[1].choice, Tchoice::open);
    EXPECT_TRUE(files.messages.empty());
}

// Every preset kind on every strip class: the lines it holds, in order, or the no-data box and no file.
TEST_F(PresetTest, PresetKindsHoldTheirSectionsOnEveryStripClass)
{
    using Heads = std::vector<std::string>;
    const Heads sends = {"/mix/01", "/mix/02", "/mix/03", "/mix/04", "/mix/05",
                         "/mix/06", "/mix/07", "/mix/08", "/mix/09", "/mix/10"};
    // Chains the lists in the order given. That order is part of the expectation, as the lines are
    // compared in sequence.
    const auto join = [](std::initializer_list<Heads> parts)
    {
        Heads all;
        for (const Heads& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const Heads gate = {"/gate", "/gate/filter"}, dyn = {"/dyn", "/dyn/filter"};
    const Heads eq4 = {"/eq", "/eq/1", "/eq/2", "/eq/3", "/eq/4"};
    const Heads eq6 = join({eq4, {"/eq/5", "/eq/6"}});
    // A complete preset writes these as two lines of their own, unlike the copy text, which has
    // them on one "/config" line.
    const Heads name = {"/config/name", "/config/color"};
    // An empty list marks a kind that the strip class has no data for.
    const Heads none;
    struct Case
    {
        // 1 is the complete preset, 2 input, 3 gate, 4 EQ, 5 compressor, 6 sends and 7 output.
        int kind;
        int strip; // 0 channel, 16 aux return, 17 effect return, 21 bus, 27 effect send, 31 main LR
        Heads lines;
    };
    // A channel's complete preset has 2 + 1 + 2 + 5 + 2 + 1 + 10 = 23 lines; a bus has 2 + 7 + 2 +
    // 1 = 12. The graphic equaliser is in the EQ kind of a bus but not in its complete preset, and
    // the output kind leaves out the values the strip lacks.
    const Case cases[] = {
        {1, 0, join({name, {"/preamp"}, gate, eq4, dyn, {"/mix"}, sends})},
        {1, 16, join({name, {"/preamp"}, eq4, {"/mix"}, sends})},
        {1, 17, join({name, {"/preamp"}, eq4, {"/mix"}, sends})},
        {1, 21, join({name, eq6, dyn, {"/mix"}})},
        {1, 27, join({name, {"/mix"}})},
        {1, 31, join({name, eq6, dyn, {"/mix"}})},
        {2, 0, {"/preamp", "/config/insrc", "/config/rtnsrc"}},
        {2, 16, none},
        {2, 21, none},
        {3, 0, gate},
        {3, 17, none},
        {3, 21, none},
        {4, 0, eq4},
        {4, 16, eq4},
        {4, 21, join({eq6, {"/geq"}})},
        {4, 27, none},
        {4, 31, join({eq6, {"/geq"}})},
        {5, 0, dyn},
        {5, 16, none},
        {5, 17, none},
        {5, 21, dyn},
        {5, 27, none},
        {5, 31, dyn},
        {6, 0, sends},
        {6, 17, sends},
        {6, 21, none},
        {6, 31, none},
        {7, 0, {"/mix/on", "/mix/fader", "/mix/lr", "/mix/pan"}},
        {7, 27, {"/mix/on", "/mix/fader"}},
        {7, 31, {"/mix/on", "/mix/fader", "/mix/pan"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " strip " << c.strip);
        select(c.strip);
        // A name of its own for each case, so a file from an earlier case cannot hide a missing
        // one or look like an unwanted one.
        const juce::File file = inHome("kind" + juce::String(c.kind) + "-" + juce::String(c.strip) + ".chn");
        files.answerWith(file);
        files.messages.clear();
        preset->savePreset(c.kind, "title");
        if (c.lines.empty())
        {
            EXPECT_FALSE(file.exists());
            // The box is read by index below, so the test stops if there is none.
            ASSERT_EQ(files.messages.size(), 1u);
            EXPECT_EQ(files.messages[0].icon, juce::MessageBoxIconType::InfoIcon);
            EXPECT_EQ(files.messages[0].title, "Sorry, preset has no data!");
            EXPECT_EQ(files.messages[0].message, "");
            EXPECT_EQ(files.messages[0].button, "Ok");
        }
        else
        {
            EXPECT_EQ(heads(read(file)), c.lines);
            EXPECT_TRUE(files.messages.empty());
        }
    }

    // The exact lines: a gate preset has the form of the built-in kick gate.
    ASSERT_TRUE(loadPresetFile(3, 4, 0));
    // The built-in gate was loaded into strip 4, which must be the selected one when the preset is
    // saved.
    select(4);
    files.answerWith(inHome("kick"));
    preset->savePreset(3, "Save gate preset...");
    // Paths in a preset start at the strip, not at the root, which lets a file saved from one
    // strip load into another.
    EXPECT_EQ(read(inHome("kick.chn")), "/gate ON GATE -32.5 60.0 8 12.6 116 SELF\n/gate/filter ON HC12 101.4\n");
    EXPECT_EQ(files.requests.back().title, "Save gate preset...");
    EXPECT_EQ(files.requests.back().filter, "*.chn");
}

// No answer is scripted, so every dialog counts as cancelled and only its proposal is looked at.
TEST_F(PresetTest, ChannelPresetsProposeTheStripNameAndTheKindsSuffix)
{
    struct Case
    {
        int strip;
        const char* name;
        int kind;
        const char* proposed;
    };
    // A strip without a name proposes its label, such as "Bus 3" for index 23. The aux return has
    // no input data and the effect send no compressor, yet both get a dialog and no box: the
    // no-data box comes only after a file has been chosen. In "a/../b" the slashes are dropped,
    // which leaves "a..b".
    const Case cases[] = {
        {0, "", 3, "01_gate"},      {23, "", 4, "Bus 3_eq"},      {5, "Kick", 6, "Kick_sends"},
        {5, "Kick", 1, "Kick_chn"}, {16, "", 2, "Aux_input"},     {31, "", 7, "LR_output"},
        {30, "", 5, "FX 4_comp"},   {5, "a/../b", 1, "a..b_chn"}, // a name never leads into another folder
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.proposed);
        root->ch[c.strip]->config->name->setString(c.name);
        select(c.strip);
        preset->savePreset(c.kind, "t");
        ASSERT_FALSE(files.requests.empty());
        // Compares the whole path, so the folder is checked along with the name.
        EXPECT_EQ(files.requests.back().start, home.folder().getChildFile(c.proposed));
    }
    EXPECT_TRUE(files.messages.empty()) << "Cancel shows nothing";
    EXPECT_EQ(home.folder().getNumberOfChildFiles(juce::File::findFiles), 0) << "and writes nothing";
}

TEST_F(PresetTest, ACompleteChannelPresetOnABusAppliesTheSectionsTheBusHas)
{
    set("ch/01/config/name", "Lead");
    set("ch/01/config/color", "5");
    set("ch/01/eq/on", "ON");
    set("ch/01/eq/1/f", "250.0");
    set("ch/01/eq/4/g", "+6.0");
    set("ch/01/dyn/thr", "-20.0");
    set("ch/01/mix/fader", "-5.0");
    set("ch/01/mix/pan", "-40");
    set("ch/01/preamp/hpf", "100");
    select(0);
    const juce::File file = inHome("lead.chn");
    files.answerWith(file);
    preset->savePreset(1, "Save complete channel preset...");

    set("bus/1/eq/5/f", "3000.0");
    // Read after the bus has been given its own band 5 value, so these are the values that must
    // survive the load.
    const std::string band5 = textAt(*root, "bus/1/eq/5/f"), band6 = textAt(*root, "bus/1/eq/6/f");
    // Channel 2 was not selected at any time, so a change in its gate would mean that a line had
    // reached the wrong strip.
    const std::string gateOfChannel2 = dumpOf(*root->ch[1]->gate);
    select(21);
    preset->loadPreset(1);
    // The pan is the last value of the "/mix" line, and a bus has no sends after it. Once it is
    // there, the lines before it have been handled.
    ASSERT_TRUE(pumpUntil([] { return textAt(*root, "bus/1/mix/pan") == "-40"; }));
    ASSERT_TRUE(drainQueue());
    // The same relative path is read on both strips, so the values are compared as text without
    // repeating them here.
    for (const char* section : {"config/name", "config/color", "eq/on", "eq/1/f", "eq/4/g", "dyn/thr", "mix/fader"})
        EXPECT_EQ(textAt(*root, (std::string("bus/1/") + section).c_str()),
                  textAt(*root, (std::string("ch/01/") + section).c_str()))
            << section;
    EXPECT_EQ(textAt(*root, "bus/1/eq/5/f"), band5) << "bands the channel lacks stay";
    EXPECT_EQ(textAt(*root, "bus/1/eq/6/f"), band6);
    EXPECT_EQ(dumpOf(*root->ch[1]->gate), gateOfChannel2) << "the gate and preamp lines name nothing on a bus";
    EXPECT_EQ(juce::File::getCurrentWorkingDirectory(), home.folder());
    EXPECT_TRUE(files.messages.empty());
}

TEST_F(PresetTest, AnEffectPresetOfAnotherAlgorithmLoadsCompletely)
{
    set("fx/1/type", "DLY");
    set("fx/1/insert", "ON");
    Cfxunit& saved = *root->fx[0];
    // Gives the first five parameters values that differ by their index: with 101 steps they
    // become 100, 99, 98, 97 and 96.
    for (int k = 0; k < 5; ++k)
        saved.par[k]->setInt(saved.par[k]->getNumSteps() - 1 - k);
    files.answerWith(inHome("delay.efx"));
    preset->saveEffect(0, "ignored");
    const std::string text = read(inHome("delay.efx"));
    EXPECT_EQ(heads(text), (std::vector<std::string>{"type", "insert", "par"}));
    // rfind with position 0 can match only at the start, so this checks the opening of the file.
    // The type has to lead because the parameters after it belong to that type.
    EXPECT_EQ(text.rfind("type DLY\ninsert ON\npar ", 0), 0u);

    set("fx/3/type", "HALL");
    // The third unit runs another algorithm at first, so the type must change before the
    // parameters can fit.
    preset->loadEffect(2);
    // 6 is the length of "/fx/1/", and of "/fx/3/", so the two units compare without their own
    // paths.
    EXPECT_TRUE(pumpUntil([&] { return dumpOf(*root->fx[2], 6) == dumpOf(saved, 6); }))
        << "the type first, then all 64 parameters of that type";
    EXPECT_EQ(files.requests.back().title, "Please select effects preset...");
    EXPECT_EQ(files.requests.back().filter, "*.efx");
}

// The routing file holds, in this order, the 16 channels' input sources, the 21 input strips' return sources and the
// 42 routing outputs (the two main outputs with their source only, the others with source and tap), full paths.
TEST_F(PresetTest, TheRoutingFileHoldsItsSeventyNineLinesInOrder)
{
    // Values of their own, so that a line given the wrong node's values shows.
    for (int s = 0; s < numInputs; ++s)
        root->ch[s]->config->insrc->setInt((s * 5 + 3) % root->ch[s]->config->insrc->getNumSteps());
    // The multiplier and the offset differ from those of the input sources, so the two kinds of
    // source do not simply run in step.
    for (int s = 0; s < stripFirstBus; ++s)
        root->ch[s]->config->rtnsrc->setInt((s * 7 + 2) % root->ch[s]->config->rtnsrc->getNumSteps());
    int k = 0;
    for (Coutputs* out : root->outputs)
    {
        // k goes up here and is used again for the tap below: the first output gets source 11 and
        // tap 1, each reduced to its range.
        out->src->setInt((++k * 11) % out->src->getNumSteps());
        // The two main outputs have no tap, so the pointer is null for them.
        if (out->pos != nullptr)
            out->pos->setInt(k % out->pos->getNumSteps());
    }

    // Built from written-out paths rather than from the tree's own order, so a line in the wrong
    // place shows.
    std::string expected;
    // Writes the path with its slash but looks the values up without it: "/routing/aux/01" and
    // "src" read "routing/aux/01/src".
    const auto line = [&](const std::string& path, std::initializer_list<std::string> fields)
    {
        expected += path;
        for (const std::string& field : fields)
            expected += " " + textAt(*root, (path.substr(1) + "/" + field).c_str());
        expected += "\n";
    };
    // Pads to two digits as the paths need: 7 gives "07" and 12 gives "12".
    const auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    for (int n = 1; n <= 16; ++n)
        expected +=
            "/ch/" + two(n) + "/config/insrc " + textAt(*root, ("ch/" + two(n) + "/config/insrc").c_str()) + "\n";
    std::vector<std::string> inputs;
    for (int n = 1; n <= 16; ++n)
        inputs.push_back("ch/" + two(n));
    // The aux return and the four effect returns bring the 16 channels to 21 strips.
    for (const char* r : {"rtn/aux", "rtn/1", "rtn/2", "rtn/3", "rtn/4"})
        inputs.push_back(r);
    for (const std::string& strip : inputs)
        expected += "/" + strip + "/config/rtnsrc " + textAt(*root, (strip + "/config/rtnsrc").c_str()) + "\n";
    // The groups add up to 2 + 6 + 16 + 18 = 42 outputs.
    for (int n = 1; n <= 2; ++n)
        line("/routing/main/" + two(n), {"src"});
    for (int n = 1; n <= 6; ++n)
        line("/routing/aux/" + two(n), {"src", "pos"});
    for (int n = 1; n <= 16; ++n)
        line("/routing/dremon/" + two(n), {"src", "pos"});
    for (int n = 1; n <= 18; ++n)
        line("/routing/usb/" + two(n), {"src", "pos"});

    files.answerWith(inHome("routing"));
    preset->saveRouting("");
    const std::string saved = read(inHome("routing.scn"));
    // Counted first, so a missing or extra line is reported as a number before the long texts are
    // compared.
    EXPECT_EQ(heads(saved).size(), 16u + 21u + 42u);
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(files.requests.back().title, "Save as routing (scene) file...");
    EXPECT_EQ(files.requests.back().filter, "*.scn");
}

// Hostile lines of every file kind: refused one by one, while the rest of the file still applies.
TEST_F(PresetTest, ALoadedFileChangesOnlyWhatItNames)
{
    struct Case
    {
        const char* label;
        const char* fileName;
        std::string text;
        std::function<void()> load;
        std::function<bool()> applied; // the file's last, harmless line has been applied
    };
    const Case cases[] = {
        {"scene", "evil.scn", "/-localprefs/guiscale 3.0\n/-prefs/clockrate 96k\n/ch/05/config/name \"Fine\"\n",
         [] { preset->loadScene(); }, [] { return textAt(*root, "ch/05/config/name") == "Fine"; }},
        {"channel preset", "evil.chn",
         "/../07/config/name \"Evil\"\n../ch/06/config/name \"Evil\"\n/config/-x 1\n/config/name \"Mine\"\n",
         []
         {
             // Index 2 is ch/03, the only strip this file may change.
             select(2);
             preset->loadPreset(0);
         },
         [] { return textAt(*root, "ch/03/config/name") == "Mine"; }},
        {"effect preset", "evil.efx", "/../1/insert ON\n../3/insert ON\n/../../ch/07/config/name \"Evil\"\ninsert ON\n",
         [] { preset->loadEffect(1); }, [] { return textAt(*root, "fx/2/insert") == "ON"; }},
        {"routing file", "evil-routing.scn",
         "/ch//x/config \"Evil\" 1 In05 U05\n/ch//x/config/insrc In05 In06\n/-localprefs/guiscale 3.0\n"
         "/routing/main/01 MON\n",
         []
         {
             // The routing load needs its switches on here, or its harmless last line might not
             // arrive.
             for (Cparam* scope : local->routing->recalscope)
                 scope->setInt(1);
             preset->loadRouting();
         },
         [] { return textAt(*root, "routing/main/01/src") == "MON"; }},
    };
    // Places the refused lines could reach if their paths were followed: from fx/2, for example,
    // "../3/insert" would lead to fx/3/insert. The whole list is checked after every file.
    const char* const untouched[] = {"-localprefs/guiscale", "ch/01/config/name", "ch/01/config/insrc",
                                     "ch/06/config/name",    "ch/07/config/name", "fx/1/insert",
                                     "fx/3/insert"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Taken anew for each file, so each case is judged only by its own changes.
        std::vector<std::string> before;
        for (const char* path : untouched)
            before.push_back(textAt(*root, path));
        files.answerWith(write(inHome(c.fileName), c.text));
        c.load();
        // The harmless line stands last in its file, so once it has been applied the lines before
        // it have had their turn. If it never arrives, the checks below would mean nothing and the
        // test stops.
        ASSERT_TRUE(pumpUntil(c.applied));
        ASSERT_TRUE(drainQueue());
        for (size_t k = 0; k < std::size(untouched); ++k)
            EXPECT_EQ(textAt(*root, untouched[k]), before[k]) << untouched[k];
        // A refused line is skipped silently, without a failure box.
        EXPECT_TRUE(files.messages.empty());
    }
}
} // namespace
