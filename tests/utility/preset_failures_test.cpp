// Saves and loads that go wrong or ask first: the one overwrite question for the name that will really be written,
// the working directory after each answer, failed writes (a folder as the target, a file as the folder), and the
// failure boxes of files that are missing, are folders or are too large; and the effect-parameter requests that
// follow a scene load, in order.
#include "utility/preset_fixture.h"

#include "model/fresh_root.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
using corvel::test::PresetTest;
using Message = corvel::test::ScriptedFileDialogs::sMessage;

// The fields are icon, title, message and button, in that order; `texts` joins them in the same
// order.
const Message ioError{juce::MessageBoxIconType::WarningIcon, "FILE I/O ERROR!", "", "Ok"};
// Shown for scene, effect and routing files alike, while a channel preset has the separate
// `noFile` title.
const Message noScene{juce::MessageBoxIconType::WarningIcon, "Failed to open scene file...",
                      "This wasn't a valid file...", ""};
const Message noFile{juce::MessageBoxIconType::WarningIcon, "Failed to open file...", "This wasn't a valid file...",
                     ""};

// Turns each box into one line, so a comparison needs no equality operator for Message and a
// mismatch prints readably. The error box ends in "|FILE I/O ERROR!||Ok", with nothing between the
// bars for its empty message.
std::vector<std::string> texts(const std::vector<Message>& messages)
{
    std::vector<std::string> out;
    for (const Message& m : messages)
        out.push_back(juce::String(static_cast<int>(m.icon)).toStdString() + "|" + m.title.toStdString() + "|" +
                      m.message.toStdString() + "|" + m.button.toStdString());
    return out;
}

TEST_F(PresetTest, TheOverwriteQuestionNamesTheFileThatWillBeWritten)
{
    // The text "old" is the marker that shows later whether the file was overwritten.
    const juce::File existing = write(inHome("shows/show.scn"), "old");
    files.answerWith(inHome("shows/show")); // typed without the extension

    // The answer is an index into the buttons: 0 is "Overwrite" and 1 is "Cancel".
    questions.answer = [](const linktest::sAsked&) { return 1; }; // Cancel
    preset->saveScene("");
    // Stops the test here if nothing was asked, since the next checks read the first entry.
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].icon, osc::Ticon::warning);
    EXPECT_EQ(questions.asked[0].title, "File already exists");
    EXPECT_EQ(questions.asked[0].message, "There's already a file called: " + existing.getFullPathName() +
                                              "\n\nAre you sure you want to overwrite it?");
    EXPECT_EQ(questions.asked[0].buttons, juce::StringArray({"Overwrite", "Cancel"}));
    EXPECT_EQ(read(existing), "old");
    // A cancelled save leaves the working directory alone; the overwrite below moves it to the
    // file's folder.
    EXPECT_EQ(juce::File::getCurrentWorkingDirectory(), home.folder());

    questions.answer = [](const linktest::sAsked&) { return 0; }; // Overwrite
    preset->saveScene("");
    EXPECT_NE(read(existing).find("\n/ch/01/config "), std::string::npos);
    EXPECT_EQ(juce::File::getCurrentWorkingDirectory(), existing.getParentDirectory()) << "it existed";

    osc_comm->setDialogs(nullptr); // no one to ask counts as Cancel
    // Puts the marker back, because the save before has replaced it.
    write(existing, "old");
    preset->saveScene("");
    EXPECT_EQ(read(existing), "old");
    EXPECT_EQ(questions.asked.size(), 2u);

    files.answerWith(inHome("shows/show.txt"));
    preset->saveScene("");
    EXPECT_TRUE(inHome("shows/show.scn").existsAsFile()) << "the extension is replaced, and nobody was asked";
    // Nothing appears under the name that was typed, because ".txt" becomes ".scn" before the file
    // is looked for.
    EXPECT_FALSE(inHome("shows/show.txt").exists());
    // Neither Cancel nor the changed extension counts as a failure, so no error box appears.
    EXPECT_TRUE(files.messages.empty());
}

// Each case makes the path impossible to write and expects exactly one error box, whichever kind
// of file is saved.
TEST_F(PresetTest, AFailedWriteShowsTheErrorAndKeepsWhatWasThere)
{
    const juce::File folderTarget = inHome("taken.scn");
    ASSERT_TRUE(folderTarget.createDirectory().wasOk());
    // A plain file at this place makes every path below "plain/" impossible to create.
    write(inHome("plain"), "a file, not a folder");
    struct Case
    {
        const char* label;
        juce::File chosen;
        std::function<void()> save;
    };
    const Case cases[] = {
        {"scene onto a folder", folderTarget, [] { preset->saveScene(""); }},
        {"routing into a file as folder", inHome("plain/routing.scn"), [] { preset->saveRouting(""); }},
        {"effect into a file as folder", inHome("plain/fx.efx"), [] { preset->saveEffect(0, ""); }},
        {"channel preset into a file as folder", inHome("plain/ch.chn"), [] { preset->savePreset(1, ""); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Cleared for each case, so the comparison also catches a second box.
        files.messages.clear();
        files.answerWith(c.chosen);
        c.save();
        EXPECT_EQ(texts(files.messages), texts({ioError}));
    }
    // The failed saves must not have replaced the folder or the plain file that stood in their
    // way.
    EXPECT_TRUE(folderTarget.isDirectory());
    EXPECT_EQ(read(inHome("plain")), "a file, not a folder");
}

TEST_F(PresetTest, LoadsOfMissingFoldersAndOversizedFilesReportAsTheirKindDoes)
{
    ASSERT_TRUE(inHome("folder.scn").createDirectory().wasOk());
    // Each kind adds its own extension, so "folder" needs one folder per extension; routing shares
    // ".scn" with the scenes.
    ASSERT_TRUE(inHome("folder.chn").createDirectory().wasOk());
    ASSERT_TRUE(inHome("folder.efx").createDirectory().wasOk());
    // A valid line comes first and 1 << 20 = 1048576 filler characters follow. A load that applied
    // the start before noticing the size would leave the name "Huge" behind.
    const std::string huge = "/ch/01/config/name \"Huge\"\n" + std::string(1 << 20, '#') + "\n";
    for (const char* name : {"huge.scn", "huge.chn", "huge.efx"})
        write(inHome(name), huge);
    // All routing switches are on, so a routing load that changes nothing cannot be put down to a
    // switch.
    for (Cparam* scope : local->routing->recalscope)
        scope->setInt(1);

    struct Case
    {
        const char* chosen;
        std::function<void()> load;
        std::vector<Message> shown;
    };
    const auto scene = [] { preset->loadScene(); };
    const auto channel = [] { preset->loadPreset(0); };
    const auto effect = [] { preset->loadEffect(0); };
    const auto routing = [] { preset->loadRouting(); };
    // A missing file gives the kind's own box and a file too large gives the I/O error for all
    // four. A folder is passed over silently except by the channel preset, which reports the I/O
    // error.
    const Case cases[] = {
        {"missing", scene, {noScene}},   {"missing", channel, {noFile}}, {"missing", effect, {noScene}},
        {"missing", routing, {noScene}}, {"folder", scene, {}},          {"folder", channel, {ioError}},
        {"folder", effect, {}},          {"folder", routing, {}},        {"huge", scene, {ioError}},
        {"huge", channel, {ioError}},    {"huge", effect, {ioError}},    {"huge", routing, {ioError}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        files.messages.clear();
        files.answerWith(inHome(c.chosen)); // the kind's extension is added
        c.load();
        EXPECT_EQ(texts(files.messages), texts(c.shown));
    }
    // Waits for anything still queued, since a late change would slip past the check of the name.
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(corvel::test::textAt(*root, "ch/01/config/name"), "") << "nothing of the large files was applied";

    files.answer = nullptr; // Cancel
    files.messages.clear();
    const std::function<void()> loads[] = {scene, channel, effect, routing};
    // A cancelled dialog is no failure, so no kind may show a box.
    for (const auto& load : loads)
        load();
    EXPECT_TRUE(files.messages.empty());
}

TEST_F(PresetTest, ASceneLoadAsksTheMixerForTheFourEffectParameterBlocksInOrder)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    juce::DatagramSocket mixer;
    // This socket stands in for the mixer on the local machine. The port must be free, or the test
    // stops here.
    ASSERT_TRUE(mixer.bindToPort(10024, "127.0.0.1"));
    osc_comm->findDevice("127.0.0.1");
    // Set by hand, because nothing in this test answers as a mixer would.
    osc_comm->online = true;

    files.answerWith(write(inHome("small.scn"), "/ch/01/config/name \"Small\"\n"));
    preset->loadScene();
    std::vector<std::string> requests;
    const bool asked = pumpUntil(
        [&]
        {
            char packet[1500];
            // A wait of 0 returns at once, so the loop takes the packets that are there and hands
            // control back to the pump. The list lies outside, so requests add up over several
            // rounds.
            while (mixer.waitUntilReady(true, 0) == 1)
            {
                const int n = mixer.read(packet, sizeof(packet), false);
                // Other traffic of the link is ignored; only addresses under "/fx/" count.
                if (n > 0 && std::strncmp(packet, "/fx/", 4) == 0)
                    requests.emplace_back(packet); // the address, up to its NUL padding
            }
            return requests.size() >= 4;
        },
        10000);
    // Taken offline before the checks and before the socket closes at the end of the test.
    osc_comm->online = false;
    EXPECT_TRUE(asked);
    EXPECT_EQ(requests, (std::vector<std::string>{"/fx/1/par", "/fx/2/par", "/fx/3/par", "/fx/4/par"}));
}
} // namespace
