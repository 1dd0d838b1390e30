// The validation pass over the program's arguments: every option and value, with the exact text printed and the
// exit code, as one table.
#include "app/CommandLine.h"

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
