// The program's options, read twice. The validation pass (`performCommandLine`) runs before any window or tree
// exists: it prints the help or an error to standard output and stops the program, or lets start-up go on. The action
// pass (`applyCommandLine`) runs inside the main window's construction, after the state file has been loaded, so the
// options override the stored settings for this run: it writes parameters of the local tree and of /-localprefs and
// asks the window, the link and the scene loader, through `CcommandLineActions`, for the rest.
// Both passes compare each argument exactly and case-sensitively and step over the value that follows an option
// with an argument. Everything here runs on the GUI thread.
#pragma once

#include <juce_core/juce_core.h>

namespace cmdline
{
// The help text, 20 lines, each followed by a line end.
extern const char* const helpText;

// How the validation pass ended: whether start-up goes on, the exit code when it does not (0 after the help, 1 after
// an invalid option), and the text it prints (empty when start-up goes on).
struct sValidation
{
    bool goOn = true;
    int exitCode = 0;
    juce::String output;
};

// The validation pass over the arguments (the process arguments without the program name). Pure.
sValidation checkCommandLine(const juce::StringArray& args);

// The number readers of both passes: the decimal integer, or the decimal number, at the start of the text (leading
// blanks skipped, an optional sign, digits up to the first other character); 0 when there is none. `valid` (when
// given) tells whether any digit was read. Pure.
int readInteger(const juce::String& text);
double readFactor(const juce::String& text, bool* valid = nullptr);

// What the action pass asks of the program besides writing parameters.
class CcommandLineActions
{
public:
    virtual ~CcommandLineActions() = default;

    // Queues the text of the scene file at this absolute path for the mixer tree, as a file from outside the program;
    // false when the file is missing or unreadable.
    virtual bool loadScene(const juce::File& file) = 0;
    // A modal warning box with the title and message and one default button.
    virtual void showWarning(const juce::String& title, const juce::String& message) = 0;
    // Aims the link at the mixer at this address.
    virtual void findDevice(const juce::String& ip) = 0;
    // The main window: minimise; leave full screen and centre at 1154 by 712; go full screen.
    virtual void minimise() = 0;
    virtual void defaultSize() = 0;
    virtual void fullScreen() = 0;
};

// The action pass. Relative scene-file names are taken from `startDirectory`, the directory the program was started
// in (the preset object moves the working directory later). Needs the trees (`root`, `local`).
void applyCommandLine(const juce::StringArray& args, CcommandLineActions& actions, const juce::File& startDirectory);
} // namespace cmdline

// The validation pass as start-up calls it: prints its text to standard output, and when start-up is not to go on
// sets the application's exit code. Returns 1 when start-up may go on, 0 when the program is to stop. GUI thread.
int performCommandLine(const juce::StringArray& args);
