// The names the file manager completes: a chosen file whose extension is its kind's in capitals (SHOW1.SCN, copied in
// its original case onto a case-sensitive filesystem) is loaded, and overwritten after the overwrite question, for
// every kind of file; with show1.scn and SHOW1.SCN side by side, the one chosen is used and the other left alone.
#include "utility/preset_fixture.h"

#include "model/fresh_root.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using corvel::test::paramAt;
using corvel::test::PresetTest;
using corvel::test::textAt;

const auto overwrite = [](const linktest::sAsked&) { return 0; };

// The files of a folder, by name.
juce::StringArray namesIn(const juce::File& folder)
{
    juce::StringArray names;
    for (const juce::File& f : folder.findChildFiles(juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
        names.add(f.getFileName());
    names.sort(false);
    return names;
}

TEST_F(PresetTest, AFileWithItsExtensionInCapitalsIsOverwrittenAndLoadedForEveryKind)
{
    struct Case
    {
        const char* name;  // the file as it lies in the folder
        const char* param; // a parameter the file holds, below the root
        std::function<void()> save;
        std::function<void()> load;
    };
    const auto savePreset = [](int kind) { return [kind] { preset->savePreset(kind, "t"); }; };
    const auto loadPreset = [] { preset->loadPreset(0); };
    const Case cases[] = {
        {"SHOW1.SCN", "ch/01/mix/pan", [] { preset->saveScene(""); }, [] { preset->loadScene(); }},
        {"KICK.CHN", "ch/01/config/color", savePreset(1), loadPreset},
        {"INPUT.CHN", "ch/01/preamp/rtntrim", savePreset(2), loadPreset},
        {"GATE.Chn", "ch/01/gate/thr", savePreset(3), loadPreset},
        {"EQ.CHN", "ch/01/eq/1/g", savePreset(4), loadPreset},
        {"COMP.CHN", "ch/01/dyn/thr", savePreset(5), loadPreset},
        {"SENDS.CHN", "ch/01/mix/01/level", savePreset(6), loadPreset},
        {"OUT.CHN", "ch/01/mix/pan", savePreset(7), loadPreset},
        {"DELAY.EFX", "fx/1/insert", [] { preset->saveEffect(0, ""); }, [] { preset->loadEffect(0); }},
        {"ROUTING.SCN", "routing/aux/01/src", [] { preset->saveRouting(""); }, [] { preset->loadRouting(); }},
    };
    for (Cparam* scope : local->routing->recalscope)
        scope->setInt(1);
    select(0);
    questions.answer = overwrite;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const juce::File folder = inHome(juce::String("kind-") + c.name);
        const juce::File file = write(folder.getChildFile(c.name), "old");
        Cparam* p = paramAt(*root, c.param);
        ASSERT_NE(p, nullptr);
        // The ends of a law read back to themselves.
        p->setInt(p->getMax());
        files.answerWith(file);
        files.messages.clear();
        const size_t asked = questions.asked.size();

        c.save();
        ASSERT_EQ(questions.asked.size(), asked + 1) << "the file is there, so the save asks first";
        EXPECT_NE(questions.asked.back().message.indexOf(file.getFullPathName()), -1) << questions.asked.back().message;
        EXPECT_NE(read(file), "old");
        EXPECT_EQ(namesIn(folder), juce::StringArray(c.name)) << "no second file beside it";

        p->setInt(p->getMin());
        ASSERT_TRUE(drainQueue());
        c.load();
        EXPECT_TRUE(pumpUntil([p] { return p->getInt() == p->getMax(); })) << "the file was loaded";
        ASSERT_TRUE(drainQueue());
        EXPECT_TRUE(files.messages.empty());
        EXPECT_EQ(juce::File::getCurrentWorkingDirectory(), folder);
        home.folder().setAsCurrentWorkingDirectory();
    }
}

TEST_F(PresetTest, OfTwoNamesThatDifferInCaseTheOneChosenIsUsed)
{
    const juce::File folder = inHome("both");
    const juce::File lower = write(folder.getChildFile("show1.scn"), "/ch/01/config/name \"lower\"\n");
    const juce::File upper = write(folder.getChildFile("SHOW1.SCN"), "/ch/01/config/name \"upper\"\n");

    files.answerWith(upper);
    preset->loadScene();
    EXPECT_TRUE(pumpUntil([] { return textAt(*root, "ch/01/config/name") == "upper"; }));
    ASSERT_TRUE(drainQueue());

    questions.answer = overwrite;
    root->ch[0]->config->name->setString("saved");
    preset->saveScene("");
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_NE(questions.asked[0].message.indexOf(upper.getFullPathName()), -1);
    EXPECT_NE(read(upper).find("\n/ch/01/config \"saved\" "), std::string::npos);
    EXPECT_EQ(read(lower), "/ch/01/config/name \"lower\"\n") << "the other name is left alone";

    // A typed name gets the extension in small letters, whatever lies beside it.
    const std::string saved = read(upper);
    files.answerWith(folder.getChildFile("show1"));
    preset->saveScene("");
    ASSERT_EQ(questions.asked.size(), 2u);
    EXPECT_NE(questions.asked[1].message.indexOf(lower.getFullPathName()), -1);
    EXPECT_EQ(read(lower), saved);
    EXPECT_EQ(read(upper), saved);

    files.answerWith(folder.getChildFile("Show1.txt"));
    preset->saveScene("");
    EXPECT_EQ(questions.asked.size(), 2u) << "Show1.scn is a new name";
    EXPECT_EQ(namesIn(folder).joinIntoString(" "), "SHOW1.SCN Show1.scn show1.scn");
    EXPECT_TRUE(files.messages.empty());
}
} // namespace
