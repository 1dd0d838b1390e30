// The validation pass over the program's arguments: every option and value, with the exact text printed and the
// exit code, as one table.
#include "app/CommandLine.h"

#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct sRow
{
    std::vector<const char*> args;
    bool goOn;
    int exitCode;
    const char* output;
};

juce::StringArray toArgs(const std::vector<const char*>& list)
{
    juce::StringArray a;
    for (const char* s : list)
        a.add(s);
    return a;
}
} // namespace

TEST(CommandLineValidation, EveryOptionAndValue)
{
    const char* help = cmdline::helpText;
    const std::vector<sRow> rows = {
        {{}, true, 0, ""},
        // Snapshot index 1..64; the integer is read from the start of the text.
        {{"-s", "1"}, true, 0, ""},
        {{"--snapshot", "64"}, true, 0, ""},
        {{"-s", "12abc"}, true, 0, ""},
        {{"-s", " 7"}, true, 0, ""},
        {{"-s", "0"}, false, 1, "Invalide snapshot number: 0\n"},
        {{"-s", "65"}, false, 1, "Invalide snapshot number: 65\n"},
        {{"-s", "abc"}, false, 1, "Invalide snapshot number: abc\n"},
        {{"-s", "-3"}, false, 1, "Invalide snapshot number: -3\n"},
        {{"-s"}, false, 1, "Invalide snapshot number: \n"},
        // Size factor 0.5..3.0.
        {{"-z", "3"}, true, 0, ""},
        {{"-z", "0.5"}, true, 0, ""},
        {{"--size", "1.25"}, true, 0, ""},
        {{"-z", "3.01"}, false, 1, "Invalide size parameter: 3.01\n"},
        {{"-z", "0.49"}, false, 1, "Invalide size parameter: 0.49\n"},
        {{"-z", "x"}, false, 1, "Invalide size parameter: x\n"},
        {{"-z"}, false, 1, "Invalide size parameter: \n"},
        // Options with a value that is not examined, and the value is never taken as an option.
        {{"-f", "-x"}, true, 0, ""},
        {{"-n", "--help"}, true, 0, ""},
        {{"--file", "scene.scn", "--name", "Stage"}, true, 0, ""},
        {{"-f"}, true, 0, ""},
        {{"--name"}, true, 0, ""},
        // The address must be a dotted IPv4 address; a final -i passes.
        {{"-i", "127.0.0.2"}, true, 0, ""},
        {{"--ipaddress", "192.168.1.20"}, true, 0, ""},
        {{"-i"}, true, 0, ""},
        {{"--ipaddress"}, true, 0, ""},
        {{"-i", "010.0.0.1"}, false, 1, "Invalide IP address: 010.0.0.1\n"},
        {{"-i", "mixer.local"}, false, 1, "Invalide IP address: mixer.local\n"},
        {{"-i", "1.2.3.256"}, false, 1, "Invalide IP address: 1.2.3.256\n"},
        {{"--ipaddress", "-x"}, false, 1, "Invalide IP address: -x\n"},
        // Switches.
        {{"-x", "-p", "-e", "-d", "-l", "-t", "-m", "-g", "-u"}, true, 0, ""},
        {{"--sync_mixer2pc", "--sync_pc2mixer", "--minimized", "--default", "--full", "--standard", "--medium",
          "--high", "--ultra"},
         true,
         0,
         ""},
        // Help stops with exit code 0, wherever it stands.
        {{"-h"}, false, 0, help},
        {{"-?"}, false, 0, help},
        {{"--help"}, false, 0, help},
        {{"-x", "-h", "-bogus"}, false, 0, help},
        // Anything else, upper case included, and the connect option the action pass alone knows.
        {{"-S", "3"}, false, 1, "Unrecognised command: -S\n"},
        {{"--Help"}, false, 1, "Unrecognised command: --Help\n"},
        {{"-c"}, false, 1, "Unrecognised command: -c\n"},
        {{"--connect"}, false, 1, "Unrecognised command: --connect\n"},
        {{"-x", "scene.scn"}, false, 1, "Unrecognised command: scene.scn\n"},
        {{""}, false, 1, "Unrecognised command: \n"},
    };

    for (const sRow& row : rows)
    {
        const cmdline::sValidation v = cmdline::checkCommandLine(toArgs(row.args));
        const juce::String shown = toArgs(row.args).joinIntoString(" ");
        EXPECT_EQ(v.goOn, row.goOn) << shown;
        EXPECT_EQ(v.exitCode, row.exitCode) << shown;
        EXPECT_EQ(v.output, juce::String(row.output)) << shown;
    }
}

TEST(CommandLineValidation, HelpIsTwentyLines)
{
    const juce::StringArray lines = juce::StringArray::fromLines(cmdline::helpText);
    // fromLines gives one more (empty) entry after the last line end.
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Options: ");
    EXPECT_EQ(lines[8], " -f, --file      <scenefile>  connect and load external scene file ");
    EXPECT_EQ(lines[18], " -h, --help                   print help and exit");
    EXPECT_EQ(lines[19], "");
}

TEST(CommandLineValidation, NumberReading)
{
    EXPECT_EQ(cmdline::readInteger("  +42x"), 42);
    EXPECT_EQ(cmdline::readInteger("-5"), -5);
    EXPECT_EQ(cmdline::readInteger("x5"), 0);
    EXPECT_EQ(cmdline::readInteger(""), 0);
    EXPECT_EQ(cmdline::readInteger("99999999999999"), 2147483647);
    bool valid = true;
    EXPECT_DOUBLE_EQ(cmdline::readFactor("1.5e3", &valid), 1.5);
    EXPECT_TRUE(valid);
    EXPECT_DOUBLE_EQ(cmdline::readFactor(".75"), 0.75);
    EXPECT_DOUBLE_EQ(cmdline::readFactor("abc", &valid), 0.0);
    EXPECT_FALSE(valid);
}

namespace
{
// Records what the action pass asks of the program; a scene file "loads" when it exists.
class FakeActions : public cmdline::CcommandLineActions
{
public:
    bool loadScene(const juce::File& file) override
    {
        scenes.add(file.getFullPathName());
        return file.existsAsFile();
    }
    void showWarning(const juce::String& title, const juce::String& message) override
    {
        warnings.add(title + "|" + message);
    }
    void findDevice(const juce::String& ip) override { devices.add(ip); }
    void minimise() override { calls.add("minimise"); }
    void defaultSize() override { calls.add("default"); }
    void fullScreen() override { calls.add("full"); }

    juce::StringArray scenes, warnings, devices, calls;
};

// The settings the action pass writes, freshly reset.
struct sSettings
{
    int autoconnsync, mixersnapshot, syncdir;
    juce::String ipaddr, ipname;
    float guiscale;
};

void resetSettings()
{
    initializePfactory();
    local->autoconnsync->setInt(0);
    local->mixersnapshot->setInt(0);
    root->localprefs->syncdir->setInt(0);
    root->localprefs->ipaddr->setString("192.168.1.20");
    root->localprefs->ipname->setString("Stage");
    root->localprefs->guiscale->setFloat(1.0f);
}

sSettings settings()
{
    return {local->autoconnsync->getInt(),
            local->mixersnapshot->getInt(),
            root->localprefs->syncdir->getInt(),
            root->localprefs->ipaddr->getStringRef(),
            root->localprefs->ipname->getStringRef(),
            root->localprefs->guiscale->getFloat()};
}

void run(FakeActions& actions, const std::vector<const char*>& args, const juce::File& start)
{
    cmdline::applyCommandLine(toArgs(args), actions, start);
}
} // namespace

TEST(CommandLineActions, ConnectionOptionsWriteTheirSettingsInOrder)
{
    const juce::File start = juce::File::getCurrentWorkingDirectory();
    FakeActions a;
    resetSettings();
    run(a, {"-s", "12abc"}, start);
    sSettings s = settings();
    EXPECT_EQ(s.mixersnapshot, 12);
    EXPECT_EQ(s.autoconnsync, 1);
    EXPECT_EQ(s.syncdir, 0);

    resetSettings();
    run(a, {"-i", "127.0.0.2", "-x"}, start);
    s = settings();
    EXPECT_EQ(s.ipaddr, "127.0.0.2");
    EXPECT_EQ(s.ipname, "");
    EXPECT_EQ(s.autoconnsync, 2);
    EXPECT_EQ(a.devices, juce::StringArray("127.0.0.2"));

    // A later option overrides an earlier one: -n after -i leaves only the name.
    resetSettings();
    run(a, {"-i", "127.0.0.2", "-n", "FOH", "-p"}, start);
    s = settings();
    EXPECT_EQ(s.ipaddr, "");
    EXPECT_EQ(s.ipname, "FOH");
    EXPECT_EQ(s.autoconnsync, 3);
    EXPECT_EQ(s.syncdir, 1);

    // A final short option takes the empty value; a final long one is unknown to this pass.
    resetSettings();
    a.warnings.clear();
    run(a, {"-n"}, start);
    EXPECT_EQ(settings().ipname, "");
    for (const char* option : {"--name", "--ipaddress", "--file"})
        run(a, {option}, start);
    EXPECT_EQ(a.warnings,
              juce::StringArray("Unknown Command:|--name", "Unknown Command:|--ipaddress", "Unknown Command:|--file"));
}

TEST(CommandLineActions, SceneFileNamesAreTakenFromTheStartDirectory)
{
    corvel::test::ScopedTempHome home;
    const juce::File start = home.folder().getChildFile("show");
    ASSERT_TRUE(start.createDirectory());
    ASSERT_TRUE(start.getChildFile("gig.scn").replaceWithText("/ch/01/config \"Kick\"\n"));
    FakeActions a;

    resetSettings();
    run(a, {"-f", "gig.scn"}, start);
    EXPECT_EQ(a.scenes, juce::StringArray(start.getChildFile("gig.scn").getFullPathName()));
    EXPECT_EQ(settings().autoconnsync, 3);
    EXPECT_EQ(settings().syncdir, 1);
    EXPECT_TRUE(a.warnings.isEmpty());

    // A missing file: the box with the name as given, and the connection settings untouched.
    resetSettings();
    a.scenes.clear();
    run(a, {"--file", "../missing.scn"}, start);
    EXPECT_EQ(a.warnings, juce::StringArray("Can't open scene file:|../missing.scn"));
    EXPECT_EQ(settings().autoconnsync, 0);

    // The value is never taken as an option, and an empty name opens nothing.
    a.warnings.clear();
    a.scenes.clear();
    run(a, {"-f", "-x", "-f"}, start);
    EXPECT_EQ(a.scenes, juce::StringArray(start.getChildFile("-x").getFullPathName()));
    EXPECT_EQ(a.warnings, juce::StringArray("Can't open scene file:|-x", "Can't open scene file:|"));
    EXPECT_EQ(settings().autoconnsync, 0);
}

TEST(CommandLineActions, WindowAndScaleOptions)
{
    const juce::File start = juce::File::getCurrentWorkingDirectory();
    FakeActions a;
    resetSettings();
    run(a, {"-e", "-d", "-l", "-m"}, start);
    EXPECT_EQ(a.calls, juce::StringArray("minimise", "default", "full"));
    EXPECT_NEAR(settings().guiscale, 1.3510638f, 0.0001f);
    run(a, {"-g"}, start);
    EXPECT_NEAR(settings().guiscale, 1.7021277f, 0.0001f);
    run(a, {"-u"}, start);
    EXPECT_FLOAT_EQ(settings().guiscale, 2.0f);
    run(a, {"-t"}, start);
    EXPECT_FLOAT_EQ(settings().guiscale, 1.0f);

    // "-z" goes through the GUI scale alone, rounded to its steps: nothing is asked of the window.
    a.calls.clear();
    run(a, {"-z", "1.23456"}, start);
    EXPECT_NEAR(settings().guiscale, 1.2346f, 0.00005f);
    EXPECT_TRUE(a.calls.isEmpty()) << a.calls.joinIntoString(", ");
}
