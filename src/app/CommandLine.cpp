// The validation pass and the action pass over the program's arguments.
#include "app/CommandLine.h"

#include "link/netif.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

#include <juce_events/juce_events.h>

#include <cstdio>

namespace cmdline
{
// A const at namespace scope has internal linkage by default; the extern declaration in the
// included header is what lets other source files link to it.
const char* const helpText = "\n"
                             "Options: \n"
                             " -n, --name      <mixername>  connect to mixer with given name\n"
                             " -i, --ipaddress <x.x.x.x>    connect to mixer with given ip address\n"
                             " -x, --sync_mixer2pc          connect and synchronize from mixer to pc\n"
                             " -p, --sync_pc2mixer          connect and synchronize from pc to mixer\n"
                             "\n"
                             " -s, --snapshot  <index>      connect and load snapshot with index 1...64\n"
                             " -f, --file      <scenefile>  connect and load external scene file \n"
                             "\n"
                             " -d, --default                start app with default size\n"
                             " -l, --full                   start app on full screen\n"
                             "\n"
                             " -t, --standard               set standard size\n"
                             " -m, --medium                 set medium size\n"
                             " -g, --high                   set high size\n"
                             " -u, --ultra                  set ultra size\n"
                             " -z, --size      <factor>     set size to factor between 0.5 and 3.0\n"
                             " -h, --help                   print help and exit\n"
                             "\n";

namespace
{
// The four named GUI scale factors, single precision.
constexpr float standardScale = 1.0f;
constexpr float mediumScale = 1.3510638f;
constexpr float highScale = 1.7021277f;
constexpr float ultraScale = 2.0f;

constexpr int exitInvalid = 1;

// Exact comparison: "-S" does not match "-s", and "--size=2" does not match "--size".
bool isOneOf(const juce::String& arg, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (arg == n)
            return true;
    return false;
}

// The value after argument j, or the empty text when j is the last argument.
juce::String valueAfter(const juce::StringArray& args, int j)
{
    return j + 1 < args.size() ? args[j + 1] : juce::String();
}

// Reads blanks, a sign and the digits at the start of `text`; the integer part and, when `fraction` is given, a
// decimal fraction after a point.
struct sNumber
{
    // Kept apart from the parts, so the sign of "-0.5" survives an integer part of 0.
    bool negative = false;
    // Tells a written "0" from a text with no number, since both leave the parts at 0.
    bool anyDigit = false;
    double integerPart = 0.0;
    double fractionPart = 0.0;
};

// The scan stops at the first character that does not fit and does not report what follows:
// "12abc" gives 12. The terminating null fits nowhere, so it ends every loop here, and an empty
// text leaves all fields at their defaults.
sNumber scanNumber(const juce::String& text, bool withFraction)
{
    sNumber n;
    auto p = text.getCharPointer();
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '+' || *p == '-')
    {
        n.negative = *p == '-';
        ++p;
    }
    while (*p >= '0' && *p <= '9')
    {
        n.anyDigit = true;
        // Past this bound further digits are stepped over but no longer added, so a very long
        // number stays finite. What is kept is still far above the int range, so readInteger's
        // clamp takes effect as it should.
        if (n.integerPart < 1.0e12)
            n.integerPart = n.integerPart * 10.0 + static_cast<double>(*p - '0');
        ++p;
    }
    if (withFraction && *p == '.')
    {
        ++p;
        // Each digit weighs a tenth of the one before: ".25" adds 0.1 * 2 and then 0.01 * 5, which
        // makes 0.25.
        double scale = 0.1;
        while (*p >= '0' && *p <= '9')
        {
            n.anyDigit = true;
            n.fractionPart += scale * static_cast<double>(*p - '0');
            scale *= 0.1;
            ++p;
        }
    }
    return n;
}

// Both ends are accepted. The two passes share this test, so a factor that passes validation is
// also applied by the action pass.
bool factorAccepted(double f)
{
    return f >= 0.5 && f <= 3.0;
}
} // namespace

int readInteger(const juce::String& text)
{
    const sNumber n = scanNumber(text, false);
    // Clamped before the cast, because converting a double outside the int range is undefined.
    // "9999999999" gives 2147483647, and with a minus sign -2147483647.
    const double v = n.integerPart > 2147483647.0 ? 2147483647.0 : n.integerPart;
    return n.negative ? -static_cast<int>(v) : static_cast<int>(v);
}

// A point without digits before it is accepted: ".5" gives 0.5 and counts as valid. A comma ends
// the number, so "1,5" gives 1. A text without digits gives 0, which only `valid` tells from a
// real zero.
double readFactor(const juce::String& text, bool* valid)
{
    const sNumber n = scanNumber(text, true);
    if (valid != nullptr)
        *valid = n.anyDigit;
    const double v = n.integerPart + n.fractionPart;
    return n.negative ? -v : v;
}

// Walks the arguments by index, 1 for a plain option and 2 for one with a value, so a value is
// never taken for an option: in "-f -h" the second word is the file name. The first help request
// or invalid argument ends the pass; "-h -s 99" prints the help with code 0, "-s 99 -h" the
// snapshot error with code 1.
sValidation checkCommandLine(const juce::StringArray& args)
{
    auto stop = [](int code, const juce::String& text) { return sValidation{false, code, text}; };
    int j = 0;
    while (j < args.size())
    {
        const juce::String& arg = args[j];
        if (isOneOf(arg, {"-s", "--snapshot"}))
        {
            // A missing value reads as 0, which is below the range, so a final "-s" stops the
            // program here.
            const int n = readInteger(valueAfter(args, j));
            if (n < 1 || n > 64)
                return stop(exitInvalid, "Invalide snapshot number: " + valueAfter(args, j) + "\n");
            j += 2;
        }
        else if (isOneOf(arg, {"-i", "--ipaddress"}))
        {
            // An address that is not four plain decimal octets could name another host than the user meant
            // ("010.0.0.1"), so only a dotted address passes. A final option without a value passes.
            if (j + 1 < args.size() && !parseDottedIpv4(args[j + 1].toRawUTF8()))
                return stop(exitInvalid, "Invalide IP address: " + args[j + 1] + "\n");
            j += 2;
        }
        else if (isOneOf(arg, {"-f", "--file", "-n", "--name"}))
            j += 2;
        else if (isOneOf(arg, {"-x", "--sync_mixer2pc", "-p", "--sync_pc2mixer", "-e", "--minimized", "-d", "--default",
                               "-l", "--full", "-t", "--standard", "-m", "--medium", "-g", "--high", "-u", "--ultra"}))
            j += 1;
        else if (isOneOf(arg, {"-z", "--size"}))
        {
            // A missing value or one without digits gives 0 and is refused by the range test; no
            // separate check of `valid` is needed.
            if (!factorAccepted(readFactor(valueAfter(args, j))))
                return stop(exitInvalid, "Invalide size parameter: " + valueAfter(args, j) + "\n");
            j += 2;
        }
        else if (isOneOf(arg, {"--help", "-h", "-?"}))
            return stop(0, helpText);
        else
            return stop(exitInvalid, "Unrecognised command: " + arg + "\n");
    }
    // The default values mean that start-up goes on and nothing is printed.
    return {};
}

// Options are carried out from left to right, and each overwrites what an earlier one stored in
// the same parameter: "-x -p" ends with autoconnsync 3 and syncdir 1, "-p -x" with 2 and 0. The
// step sizes have to match those of checkCommandLine, or the two passes would disagree on which
// words are values.
void applyCommandLine(const juce::StringArray& args, CcommandLineActions& actions, const juce::File& startDirectory)
{
    Clocalprefs* prefs = root->localprefs;
    const int n = args.size();
    int j = 0;
    while (j < n)
    {
        const juce::String& arg = args[j];
        // False only for the last argument. The long options with a value ask for it in their
        // conditions, while the short forms match without one and then work with an empty value.
        const bool hasValue = j < n - 1;
        const juce::String value = valueAfter(args, j);
        if (arg == "-s" || (arg == "--snapshot" && hasValue))
        {
            local->mixersnapshot->setInt(readInteger(value));
            local->autoconnsync->setInt(1);
            prefs->syncdir->setInt(0);
            j += 2;
        }
        else if (arg == "-f" || (arg == "--file" && hasValue))
        {
            // An empty value never reaches the loader. getChildFile resolves a relative name
            // against `startDirectory` and takes an absolute path as it is.
            const bool loaded = value.isNotEmpty() && actions.loadScene(startDirectory.getChildFile(value));
            if (loaded)
            {
                // Set only after the scene was accepted, so a file that can't be opened leaves the
                // connection and direction settings as they were.
                local->autoconnsync->setInt(3);
                prefs->syncdir->setInt(1);
            }
            else
                actions.showWarning("Can't open scene file:", value);
            j += 2;
        }
        else if (arg == "-i" || (arg == "--ipaddress" && hasValue))
        {
            // Address and name exclude each other: this branch clears the name and the "-n" branch
            // clears the address, so the later of the two options is the one left in the
            // preferences.
            prefs->ipaddr->setString(value.toRawUTF8());
            prefs->ipname->setString("");
            local->autoconnsync->setInt(1);
            actions.findDevice(value);
            j += 2;
        }
        else if (arg == "-n" || (arg == "--name" && hasValue))
        {
            prefs->ipname->setString(value.toRawUTF8());
            prefs->ipaddr->setString("");
            local->autoconnsync->setInt(1);
            j += 2;
        }
        else if (isOneOf(arg, {"-x", "--sync_mixer2pc"}))
        {
            local->autoconnsync->setInt(2);
            prefs->syncdir->setInt(0);
            j += 1;
        }
        else if (isOneOf(arg, {"-p", "--sync_pc2mixer"}))
        {
            local->autoconnsync->setInt(3);
            prefs->syncdir->setInt(1);
            j += 1;
        }
        else if (isOneOf(arg, {"-e", "--minimized"}))
        {
            actions.minimise();
            j += 1;
        }
        else if (isOneOf(arg, {"-d", "--default"}))
        {
            actions.defaultSize();
            j += 1;
        }
        else if (isOneOf(arg, {"-l", "--full"}))
        {
            actions.fullScreen();
            j += 1;
        }
        else if (isOneOf(arg, {"-t", "--standard"}))
        {
            prefs->guiscale->setFloat(standardScale);
            j += 1;
        }
        else if (isOneOf(arg, {"-m", "--medium"}))
        {
            prefs->guiscale->setFloat(mediumScale);
            j += 1;
        }
        else if (isOneOf(arg, {"-g", "--high"}))
        {
            prefs->guiscale->setFloat(highScale);
            j += 1;
        }
        else if (isOneOf(arg, {"-u", "--ultra"}))
        {
            prefs->guiscale->setFloat(ultraScale);
            j += 1;
        }
        else if (isOneOf(arg, {"-z", "--size"}))
        {
            // The value is read in double precision for the range test and narrowed to float only
            // when it is stored.
            const double f = readFactor(value);
            // Applied as every other change of the factor is, through the GUI scale.
            if (factorAccepted(f))
                prefs->guiscale->setFloat(static_cast<float>(f));
            // The value is stepped over even when the factor was refused; otherwise it would be
            // handled as an argument of its own.
            j += 2;
        }
        else
        {
            // After a passed validation this is reached by a long option whose value is missing at
            // the end of the line, such as a final "--file".
            actions.showWarning("Unknown Command:", arg);
            j += 1;
        }
    }
}
} // namespace cmdline

// The return value is a go-on flag, not an exit code: 1 continues and 0 stops, while the exit code
// goes to the application object.
int performCommandLine(const juce::StringArray& args)
{
    const cmdline::sValidation v = cmdline::checkCommandLine(args);
    if (v.output.isNotEmpty())
    {
        std::fputs(v.output.toRawUTF8(), stdout);
        // Flushed at once, so the text is out before the program goes on to stop.
        std::fflush(stdout);
    }
    if (v.goOn)
        return 1;
    // Without an application object there is nowhere to keep the exit code, and the caller learns
    // only that it has to stop.
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->setApplicationReturnValue(v.exitCode);
    return 0;
}
