// The built editor as the user starts it, inside the sandbox with a private display and a temporary HOME: help and
// invalid options stop it before any file is written; a start writes the state file; the quit command, the close
// button and an interrupt each write the state file and the key map; SIGTERM, SIGHUP and SIGINT keep the session's
// offline edits, windows and key map and exit with 0, also while the synchronisation question is open, which then
// starts no pass; a save that fails at a signal is told on standard error with an exit code of 1; "-i" connects to the
// emulator and "-x" synchronises from it, with the mixer's name and address in the title; a scene given with "-f"
// lands in the state file, while its line aimed at a "-" branch does not; utility windows opened and closed by their
// keys come back at the next start exactly when they were open at exit.
// The window is watched through the X server (libX11 loaded at run time): waits block on X events, the child's exit
// and file changes, each with a deadline.
#include "app/CommandLine.h"
#include "e2e/emulator_harness.h"
#include "link/OscSync.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
using namespace std::chrono;
using Clock = steady_clock;

// Rounded up: a wait of 1 ms lasts 1 ms, not none.
int millisLeft(Clock::time_point deadline)
{
    return static_cast<int>(std::max<int64_t>(0, std::chrono::ceil<milliseconds>(deadline - Clock::now()).count()));
}

// The editor as a child process with its own HOME, working directory and captured standard output and error.
class EditorProcess
{
public:
    ~EditorProcess()
    {
        if (pid > 0)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        for (int fd : {out, err, pidfd})
            if (fd >= 0)
                close(fd);
    }

    // With `ignoreFileSizeSignal` the editor starts with SIGXFSZ ignored, so that a write past a file-size limit
    // fails as on a full disk instead of ending the process.
    bool start(const std::vector<std::string>& options, const juce::File& home, const juce::File& directory,
               bool ignoreFileSizeSignal = false)
    {
        int outFds[2], errFds[2];
        if (pipe2(outFds, O_CLOEXEC) != 0)
            return false;
        if (pipe2(errFds, O_CLOEXEC) != 0)
        {
            close(outFds[0]);
            close(outFds[1]);
            return false;
        }
        const std::string program = corvel::test::builtProgram("CorvelEdit").getFullPathName().toStdString();
        std::vector<std::string> args{program};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0)
                env.emplace_back(*e);
        env.push_back("HOME=" + home.getFullPathName().toStdString());
        env.push_back("XDG_CONFIG_HOME=" + home.getChildFile(".config").getFullPathName().toStdString());
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        const std::string dir = directory.getFullPathName().toStdString();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, outFds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, errFds[1], 2);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        // An ignored signal stays ignored across exec.
        const auto previous = ignoreFileSizeSignal ? std::signal(SIGXFSZ, SIG_IGN) : SIG_ERR;
        const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        if (previous != SIG_ERR)
            std::signal(SIGXFSZ, previous);
        posix_spawn_file_actions_destroy(&actions);
        close(outFds[1]);
        close(errFds[1]);
        out = outFds[0];
        err = errFds[0];
        if (rc != 0)
        {
            pid = -1;
            return false;
        }
        pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        return pidfd >= 0;
    }

    // Waits for the editor to end, collecting its output; its exit code (-1 after a signal), or nothing when it
    // still runs after the time-out.
    std::optional<int> waitForExit(milliseconds timeout)
    {
        if (pid <= 0)
            return -1;
        const auto deadline = Clock::now() + timeout;
        bool exited = false;
        while (!exited)
        {
            // A negative descriptor (standard error closed) is left out by poll.
            pollfd fds[3] = {{pidfd, POLLIN, 0}, {out, POLLIN, 0}, {err, POLLIN, 0}};
            if (poll(fds, 3, millisLeft(deadline)) <= 0)
                return std::nullopt;
            if ((fds[1].revents & (POLLIN | POLLHUP)) != 0)
                readFrom(out, text);
            if ((fds[2].revents & (POLLIN | POLLHUP)) != 0)
                readFrom(err, errorText);
            exited = (fds[0].revents & POLLIN) != 0;
        }
        readFrom(out, text);
        if (err >= 0)
            readFrom(err, errorText);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string& output() const { return text; }
    const std::string& errorOutput() const { return errorText; }
    pid_t processId() const { return pid; }

    // What a desktop sends: SIGTERM at a logout or shutdown, SIGHUP when the terminal the editor was started from is
    // closed, SIGINT for Ctrl+C in it.
    void sendSignal(int signal) { kill(pid, signal); }
    // The terminal is gone: what the editor writes on standard error has no reader.
    void closeErrorOutput()
    {
        close(err);
        err = -1;
    }

private:
    static void readFrom(int fd, std::string& into)
    {
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
        {
            into.append(buffer, static_cast<size_t>(n));
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 0) <= 0)
                break;
        }
    }

    pid_t pid = -1;
    int out = -1, err = -1, pidfd = -1;
    std::string text, errorText;
};

// A client of the X server that finds the editor's window, waits for its title, and sends it what a user or a window
// manager would: Ctrl+Q (the quit command) and the close request.
class XClient
{
public:
    XClient()
    {
        lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr)
            return;
        load(openDisplay, "XOpenDisplay");
        load(closeDisplay, "XCloseDisplay");
        load(queryTree, "XQueryTree");
        load(getWMName, "XGetWMName");
        load(xfree, "XFree");
        load(selectInput, "XSelectInput");
        load(internAtom, "XInternAtom");
        load(sendEvent, "XSendEvent");
        load(flush, "XFlush");
        load(pending, "XPending");
        load(nextEvent, "XNextEvent");
        load(keysymToKeycode, "XKeysymToKeycode");
        load(windowAttributes, "XGetWindowAttributes");
        load(setErrorHandler, "XSetErrorHandler");
        load(changeProperty, "XChangeProperty");
        // A window can vanish between listing it and asking about it; such errors are answered by a failed call.
        if (setErrorHandler != nullptr)
            setErrorHandler([](Display*, XErrorEvent*) { return 0; });
        if (openDisplay == nullptr || (display = openDisplay(nullptr)) == nullptr)
            return;
        root = DefaultRootWindow(display);
        selectInput(display, root, SubstructureNotifyMask);
        // A window manager creates these atoms when it starts; the framework only looks up atoms that exist, so
        // they must exist before the editor starts.
        protocols = internAtom(display, "WM_PROTOCOLS", False);
        deleteWindow = internAtom(display, "WM_DELETE_WINDOW", False);
        flush(display);
    }

    ~XClient()
    {
        if (display != nullptr)
            closeDisplay(display);
        if (lib != nullptr)
            dlclose(lib);
    }

    bool valid() const { return display != nullptr; }

    // The first mapped top-level window whose name begins with `prefix`, once there is one.
    Window waitForWindow(const std::string& prefix, milliseconds timeout)
    {
        Window found = 0;
        waitFor(
            [&]
            {
                found = findWindow(prefix);
                return found != 0;
            },
            timeout);
        if (found != 0)
            selectInput(display, found, PropertyChangeMask | StructureNotifyMask);
        return found;
    }

    std::string title(Window w)
    {
        // The name is read as bytes whatever its encoding (the editor sets it as UTF-8).
        XTextProperty name{};
        std::string t;
        if (getWMName(display, w, &name) != 0 && name.value != nullptr)
        {
            t.assign(reinterpret_cast<const char*>(name.value), name.nitems);
            xfree(name.value);
        }
        return t;
    }

    bool waitForTitle(Window w, const std::string& expected, milliseconds timeout)
    {
        return waitFor([&] { return title(w) == expected; }, timeout);
    }

    // Control down, Q down and up, Control up, as a keyboard sends them: the editor follows the modifier keys
    // from their own events.
    void sendQuitKey(Window w)
    {
        const KeyCode control = keysymToKeycode(display, XK_Control_L);
        const KeyCode q = keysymToKeycode(display, XK_q);
        sendKey(w, KeyPress, control, 0);
        sendKey(w, KeyPress, q, ControlMask);
        sendKey(w, KeyRelease, q, ControlMask);
        sendKey(w, KeyRelease, control, ControlMask);
        flush(display);
    }

    // Changes a property of the window, which sends its owner an event. The framework reads its X events when the
    // connection has new data; an event that arrived while it was reading a reply waits in its queue until the next
    // one, which a desktop's window manager and input devices always provide, and this provides here.
    void nudge(Window w)
    {
        const long value = ++nudges;
        changeProperty(display, w, internAtom(display, "CORVEL_TEST_NUDGE", False), XA_CARDINAL, 32, PropModeReplace,
                       reinterpret_cast<const unsigned char*>(&value), 1);
        flush(display);
    }

    // A key with Shift held, as a keyboard sends it.
    void sendShiftedKey(Window w, KeySym key)
    {
        const KeyCode shift = keysymToKeycode(display, XK_Shift_L);
        const KeyCode code = keysymToKeycode(display, key);
        sendKey(w, KeyPress, shift, 0);
        sendKey(w, KeyPress, code, ShiftMask);
        sendKey(w, KeyRelease, code, ShiftMask);
        sendKey(w, KeyRelease, shift, ShiftMask);
        flush(display);
    }

    // A key with Control held.
    void sendControlKey(Window w, KeySym key)
    {
        const KeyCode control = keysymToKeycode(display, XK_Control_L);
        const KeyCode code = keysymToKeycode(display, key);
        sendKey(w, KeyPress, control, 0);
        sendKey(w, KeyPress, code, ControlMask);
        sendKey(w, KeyRelease, code, ControlMask);
        sendKey(w, KeyRelease, control, ControlMask);
        flush(display);
    }

    // Digits and dots, then Return, as typed.
    void type(Window w, const std::string& text)
    {
        for (char c : text)
        {
            const KeyCode code = keysymToKeycode(display, c == '.' ? XK_period : static_cast<KeySym>(c));
            sendKey(w, KeyPress, code, 0);
            sendKey(w, KeyRelease, code, 0);
        }
        const KeyCode enter = keysymToKeycode(display, XK_Return);
        sendKey(w, KeyPress, enter, 0);
        sendKey(w, KeyRelease, enter, 0);
        flush(display);
    }

    // A click of the left button at (x, y) in the window.
    void sendClick(Window w, int x, int y)
    {
        for (int type : {ButtonPress, ButtonRelease})
        {
            XEvent e{};
            e.xbutton.type = type;
            e.xbutton.display = display;
            e.xbutton.window = w;
            e.xbutton.root = root;
            e.xbutton.time = CurrentTime;
            e.xbutton.x = x;
            e.xbutton.y = y;
            e.xbutton.same_screen = True;
            e.xbutton.button = Button1;
            e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
            sendEvent(display, w, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
        }
        flush(display);
    }

    // Waits until no mapped top-level window's name begins with `prefix`.
    bool waitForNoWindow(const std::string& prefix, milliseconds timeout)
    {
        return waitFor([&] { return findWindow(prefix) == 0; }, timeout);
    }

    void sendCloseRequest(Window w)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = protocols;
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(deleteWindow);
        e.xclient.data.l[1] = CurrentTime;
        sendEvent(display, w, False, NoEventMask, &e);
        flush(display);
    }

private:
    template <class F> void load(F& f, const char* name) { f = reinterpret_cast<F>(dlsym(lib, name)); }

    void sendKey(Window w, int type, KeyCode code, unsigned state)
    {
        XEvent e{};
        e.xkey.type = type;
        e.xkey.display = display;
        e.xkey.window = w;
        e.xkey.root = root;
        e.xkey.time = CurrentTime;
        e.xkey.x = e.xkey.y = 10;
        e.xkey.same_screen = True;
        e.xkey.state = state;
        e.xkey.keycode = code;
        sendEvent(display, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
    }

    Window findWindow(const std::string& prefix)
    {
        Window r = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (queryTree(display, root, &r, &parent, &children, &count) == 0)
            return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && found == 0; ++i)
        {
            XWindowAttributes a{};
            if (windowAttributes(display, children[i], &a) != 0 && a.map_state == IsViewable &&
                title(children[i]).rfind(prefix, 0) == 0)
                found = children[i];
        }
        if (children != nullptr)
            xfree(children);
        return found;
    }

    // Checks `done` after every batch of X events until it holds or the time is up. The replies to the questions
    // `done` asks can bring events into the client's queue, so the queue is emptied before waiting on the socket.
    bool waitFor(const std::function<bool()>& done, milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        XEvent e;
        while (!done())
        {
            if (pending(display) > 0)
            {
                while (pending(display) > 0)
                    nextEvent(display, &e);
                continue;
            }
            pollfd p{ConnectionNumber(display), POLLIN, 0};
            if (poll(&p, 1, millisLeft(deadline)) <= 0)
                return done();
        }
        return true;
    }

    void* lib = nullptr;
    Display* display = nullptr;
    Window root = 0;
    Atom protocols = 0, deleteWindow = 0;
    long nudges = 0;
    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    Status (*queryTree)(Display*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
    Status (*getWMName)(Display*, Window, XTextProperty*) = nullptr;
    int (*xfree)(void*) = nullptr;
    int (*selectInput)(Display*, Window, long) = nullptr;
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    Status (*sendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
    int (*flush)(Display*) = nullptr;
    int (*pending)(Display*) = nullptr;
    int (*nextEvent)(Display*, XEvent*) = nullptr;
    KeyCode (*keysymToKeycode)(Display*, KeySym) = nullptr;
    Status (*windowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
    int (*changeProperty)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int) = nullptr;
};

// Waits until the file holds a line containing every one of `needles`, reading it again on every change.
bool waitForLogLine(const juce::File& file, const std::vector<std::string>& needles, milliseconds timeout)
{
    const int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0)
        return false;
    inotify_add_watch(fd, file.getFullPathName().toRawUTF8(), IN_MODIFY);
    const auto deadline = Clock::now() + timeout;
    bool found = false;
    while (!found)
    {
        juce::StringArray lines;
        file.readLines(lines);
        for (const juce::String& line : lines)
        {
            bool all = true;
            for (const std::string& n : needles)
                all = all && line.contains(n.c_str());
            found = found || all;
        }
        if (found)
            break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, millisLeft(deadline)) <= 0)
            break;
        char events[4096];
        while (read(fd, events, sizeof events) > 0)
        {
        }
    }
    close(fd);
    return found;
}

juce::File stateFile(const juce::File& home)
{
    return home.getChildFile(".config/.Corvel-Edit/CorvelEdit.init");
}

juce::File keyFile(const juce::File& home)
{
    return home.getChildFile(".config/.Corvel-Edit/CorvelEdit.keys");
}

juce::String lineStarting(const juce::File& file, const juce::String& start)
{
    juce::StringArray lines;
    file.readLines(lines);
    for (const juce::String& l : lines)
        if (l.startsWith(start))
            return l;
    return {};
}

// The key map as written: the differences from the default mappings, none here.
void expectEmptyKeyMap(const juce::File& home)
{
    const auto xml = juce::parseXML(keyFile(home));
    ASSERT_NE(xml, nullptr) << "key map written";
    EXPECT_TRUE(xml->hasTagName("KEYMAPPINGS"));
    EXPECT_EQ(xml->getNumChildElements(), 0);
}

// Waits for the editor to end after a quit was sent to its window, nudging the window once a second. The editor's
// exit code, -1 when a signal ended it, or -2 when it still runs after the time-out.
int waitForQuit(EditorProcess& editor, XClient& x, Window w, seconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline)
    {
        if (const auto code = editor.waitForExit(seconds(1)))
            return *code;
        x.nudge(w);
    }
    return -2;
}

// Waits for a top-level window whose name begins with `prefix` to appear (or, with `gone`, to disappear), nudging the
// editor's main window once a second so that a key event waiting in the editor's queue is read.
bool waitForWindowNudging(XClient& x, Window main, const std::string& prefix, bool gone, seconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline)
    {
        if (gone ? x.waitForNoWindow(prefix, seconds(1)) : x.waitForWindow(prefix, seconds(1)) != 0)
            return true;
        x.nudge(main);
    }
    return false;
}

constexpr auto startTimeout = seconds(30);
constexpr auto connectTimeout = seconds(30);
constexpr auto exitTimeout = seconds(30);
const std::string mainTitle = "Corvel Edit";
const std::string notConnected = "Corvel Edit [Device: (Not Connected)]";
} // namespace

TEST(AppShell, HelpAndInvalidOptionsStopBeforeAnyFile)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    struct sCase
    {
        std::vector<std::string> args;
        int exitCode;
        std::string output;
    };
    const std::vector<sCase> cases = {
        {{"-h"}, 0, cmdline::helpText},
        {{"-x", "--help"}, 0, cmdline::helpText},
        {{"-s", "0"}, 1, "Invalide snapshot number: 0\n"},
        {{"-z", "3.01"}, 1, "Invalide size parameter: 3.01\n"},
        {{"-i", "010.0.0.1"}, 1, "Invalide IP address: 010.0.0.1\n"},
        {{"--Help"}, 1, "Unrecognised command: --Help\n"},
    };
    for (const sCase& c : cases)
    {
        corvel::test::ScopedTempHome home;
        EditorProcess editor;
        ASSERT_TRUE(editor.start(c.args, home.folder(), home.folder()));
        EXPECT_EQ(editor.waitForExit(exitTimeout).value_or(-2), c.exitCode) << c.args[0];
        EXPECT_EQ(editor.output(), c.output) << c.args[0];
        EXPECT_FALSE(home.folder().getChildFile(".config/.Corvel-Edit").exists()) << c.args[0];
    }
}

TEST(AppShell, EveryQuitWritesTheStateAndTheKeyMap)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    corvel::test::ScopedTempHome home;
    XClient x;
    ASSERT_TRUE(x.valid());
    {
        EditorProcess editor;
        ASSERT_TRUE(editor.start({}, home.folder(), home.folder()));
        const Window w = x.waitForWindow(mainTitle, startTimeout);
        ASSERT_NE(w, 0u);
        // The commands are registered one message after the window is built; the title follows the first status
        // notification, which comes later through the same message queue.
        ASSERT_TRUE(x.waitForTitle(w, notConnected, startTimeout)) << x.title(w);
        x.sendQuitKey(w);
        EXPECT_EQ(waitForQuit(editor, x, w, exitTimeout), 0);
    }
    juce::StringArray lines;
    stateFile(home.folder()).readLines(lines);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "config/chlink OFF OFF OFF OFF OFF OFF OFF OFF");
    EXPECT_TRUE(lineStarting(stateFile(home.folder()), "-localprefs/windows/main OFF \"").endsWith(" 1154 712\""));
    expectEmptyKeyMap(home.folder());

    // The second start loads a state file cut down to its first line and closes through the close button: both files
    // are written whole again at exit.
    ASSERT_TRUE(stateFile(home.folder()).replaceWithText(lines[0] + "\n"));
    ASSERT_TRUE(keyFile(home.folder()).deleteFile());
    {
        EditorProcess editor;
        ASSERT_TRUE(editor.start({}, home.folder(), home.folder()));
        const Window w = x.waitForWindow(mainTitle, startTimeout);
        ASSERT_NE(w, 0u);
        x.sendCloseRequest(w);
        EXPECT_EQ(waitForQuit(editor, x, w, exitTimeout), 0);
    }
    EXPECT_GT(stateFile(home.folder()).getSize(), 20000);
    EXPECT_TRUE(lineStarting(stateFile(home.folder()), "-localprefs/windows/main OFF \"").isNotEmpty());
    expectEmptyKeyMap(home.folder());

    // A quit the system asks for, past both the close button and the quit command, writes both files too.
    ASSERT_TRUE(stateFile(home.folder()).replaceWithText(lines[0] + "\n"));
    ASSERT_TRUE(keyFile(home.folder()).deleteFile());
    {
        EditorProcess editor;
        ASSERT_TRUE(editor.start({}, home.folder(), home.folder()));
        const Window w = x.waitForWindow(mainTitle, startTimeout);
        ASSERT_NE(w, 0u);
        ASSERT_TRUE(x.waitForTitle(w, notConnected, startTimeout)) << x.title(w);
        editor.sendSignal(SIGINT);
        EXPECT_EQ(waitForQuit(editor, x, w, exitTimeout), 0);
    }
    EXPECT_GT(stateFile(home.folder()).getSize(), 20000);
    expectEmptyKeyMap(home.folder());
}

TEST(AppShell, ConnectsByAddressAndSynchronisesFromTheMixer)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    corvel::test::ScopedTempHome home;
    const juce::File log = home.folder().getChildFile("emulator.log");
    corvel::test::EmulatorProcess emulator;
    const std::string address = corvel::test::nextEmulatorAddress();
    ASSERT_TRUE(emulator.start(address, {"--log", log.getFullPathName().toStdString()}));
    ASSERT_TRUE(emulator.command("set /ch/05/config/name ,s \"Emu5\"").has_value());
    XClient x;
    ASSERT_TRUE(x.valid());

    EditorProcess editor;
    ASSERT_TRUE(editor.start({"-i", address, "-x"}, home.folder(), home.folder()));
    const Window w = x.waitForWindow(mainTitle, startTimeout);
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(x.waitForTitle(w, "Corvel Edit [Emulator, IP: " + address + "]", connectTimeout)) << x.title(w);
    // The clock is set at the end of every synchronisation pass. The pass's progress window is modal and closes one
    // message after the pass has ended: until then it takes the keys, and the quit key would do nothing.
    EXPECT_TRUE(waitForLogLine(log, {"\"dir\":\"in\"", "/-action/setclock"}, connectTimeout));
    EXPECT_TRUE(x.waitForNoWindow(OscSync::progressTitle, connectTimeout));
    x.sendQuitKey(w);
    EXPECT_EQ(waitForQuit(editor, x, w, exitTimeout), 0);

    EXPECT_TRUE(lineStarting(stateFile(home.folder()), "ch/05/config ").startsWith("ch/05/config \"Emu5\""))
        << lineStarting(stateFile(home.folder()), "ch/05/config ");
    EXPECT_EQ(lineStarting(stateFile(home.folder()), "-localprefs/ipaddress "),
              "-localprefs/ipaddress \"" + juce::String(address) + "\"");
    EXPECT_EQ(emulator.stop(), 0);
}

TEST(AppShell, SceneFileLandsInTheStateFileButNotItsDashBranchLine)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    corvel::test::ScopedTempHome home;
    const juce::File show = home.folder().getChildFile("show");
    ASSERT_TRUE(show.createDirectory());
    ASSERT_TRUE(
        show.getChildFile("gig.scn").replaceWithText("/ch/07/config \"FromFile\" 3 In07 U07\n/-localprefs 1 2.000\n"));
    const juce::File log = home.folder().getChildFile("emulator.log");
    corvel::test::EmulatorProcess emulator;
    const std::string address = corvel::test::nextEmulatorAddress();
    ASSERT_TRUE(emulator.start(address, {"--log", log.getFullPathName().toStdString()}));
    XClient x;
    ASSERT_TRUE(x.valid());

    // A relative name, taken from the directory the editor was started in; "-f" asks for a PC-to-mixer transfer.
    EditorProcess editor;
    ASSERT_TRUE(editor.start({"-i", address, "-f", "gig.scn"}, home.folder(), show));
    const Window w = x.waitForWindow(mainTitle, startTimeout);
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(x.waitForTitle(w, "Corvel Edit [Emulator, IP: " + address + "]", connectTimeout)) << x.title(w);
    EXPECT_TRUE(waitForLogLine(log, {"\"dir\":\"in\"", "/-action/setclock"}, connectTimeout));
    EXPECT_TRUE(waitForLogLine(log, {"\"dir\":\"in\"", "\"/ch/07/config\"", "FromFile"}, milliseconds(0)))
        << "the scene was sent to the mixer";
    x.sendCloseRequest(w);
    EXPECT_EQ(waitForQuit(editor, x, w, exitTimeout), 0);

    EXPECT_TRUE(lineStarting(stateFile(home.folder()), "ch/07/config ").startsWith("ch/07/config \"FromFile\" 3"));
    EXPECT_TRUE(lineStarting(stateFile(home.folder()), "-localprefs ").startsWith("-localprefs 1 1.000"))
        << lineStarting(stateFile(home.folder()), "-localprefs ");
    EXPECT_EQ(emulator.stop(), 0);
}

TEST(AppShell, UtilityWindowsOpenByTheirKeysAndReopenAtTheNextStart)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    corvel::test::ScopedTempHome home;
    ASSERT_TRUE(stateFile(home.folder()).getParentDirectory().createDirectory());
    ASSERT_TRUE(stateFile(home.folder()).replaceWithText("-localprefs/winrestore ON\n"));
    XClient x;
    ASSERT_TRUE(x.valid());
    {
        EditorProcess editor;
        ASSERT_TRUE(editor.start({}, home.folder(), home.folder()));
        const Window w = x.waitForWindow(mainTitle, startTimeout);
        ASSERT_NE(w, 0u);
        ASSERT_TRUE(x.waitForTitle(w, notConnected, startTimeout)) << x.title(w);
        // "Toggle BUSES window" twice and "Toggle DCA window" once: Buses is closed again, DCAs stays open.
        x.sendShiftedKey(w, XK_F7);
        EXPECT_TRUE(waitForWindowNudging(x, w, "Buses", false, startTimeout));
        x.sendShiftedKey(w, XK_F10);
        EXPECT_TRUE(waitForWindowNudging(x, w, "DCAs", false, startTimeout));
        x.sendShiftedKey(w, XK_F7);
        EXPECT_TRUE(waitForWindowNudging(x, w, "Buses", true, startTimeout));
        x.sendQuitKey(w);
        EXPECT_EQ(waitForQuit(editor, x, w, exitTimeout), 0);
    }
    EXPECT_TRUE(lineStarting(stateFile(home.folder()), "-localprefs/windows/dcas ON \"").isNotEmpty());
    EXPECT_TRUE(lineStarting(stateFile(home.folder()), "-localprefs/windows/buses OFF \"").isNotEmpty());
    {
        EditorProcess editor;
        ASSERT_TRUE(editor.start({}, home.folder(), home.folder()));
        const Window w = x.waitForWindow(mainTitle, startTimeout);
        ASSERT_NE(w, 0u);
        // The windows of the last run open in one step of the start-up, before the first status notification.
        EXPECT_TRUE(waitForWindowNudging(x, w, "DCAs", false, startTimeout));
        ASSERT_TRUE(x.waitForTitle(w, notConnected, startTimeout)) << x.title(w);
        EXPECT_TRUE(x.waitForNoWindow("Buses", milliseconds(0)));
        x.sendCloseRequest(w);
        EXPECT_EQ(waitForQuit(editor, x, w, exitTimeout), 0);
    }
}

namespace
{
// A key map that adds Ctrl+K to "Toggle BUSES window".
const char* const addedKeyMap = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<KEYMAPPINGS basedOnDefaults=\"1\">\n"
                                "  <MAPPING commandId=\"2019\" description=\"Toggle BUSES window\" key=\"ctrl + K\"/>\n"
                                "</KEYMAPPINGS>\n";

// What a session of the signal tests starts from: the emulator's address as the last mixer, the windows of the last
// run restored with the Setup window open, and the key map above.
void prepareSession(const juce::File& home, const std::string& lastMixer)
{
    ASSERT_TRUE(stateFile(home).getParentDirectory().createDirectory());
    ASSERT_TRUE(stateFile(home).replaceWithText("-localprefs/winrestore ON\n-localprefs/windows/setup ON \"\"\n"
                                                "-localprefs/ipaddress \"" +
                                                juce::String(lastMixer) + "\"\n"));
    ASSERT_TRUE(keyFile(home).replaceWithText(addedKeyMap));
}

// Starts the editor on the prepared session, waits until it has read its key map, and then deletes the file, so
// that the key map found at the end was written by this run.
Window startSession(EditorProcess& editor, XClient& x, const juce::File& home, bool ignoreFileSizeSignal = false)
{
    if (!editor.start({}, home, home, ignoreFileSizeSignal))
        return 0;
    const Window w = x.waitForWindow(mainTitle, startTimeout);
    // The key map is read one message after the window is built; the title follows later through the same queue.
    if (w == 0 || !x.waitForTitle(w, notConnected, startTimeout) || !keyFile(home).deleteFile())
        return 0;
    return w;
}

// The user's offline edits: three fader steps of the selected channel, then the added key, whose Buses window shows
// that the editor has taken every key before it.
void editSession(XClient& x, Window main)
{
    for (int step = 0; step < 3; ++step)
        x.sendShiftedKey(main, XK_Up);
    x.sendControlKey(main, XK_k);
    ASSERT_TRUE(waitForWindowNudging(x, main, "Buses", false, startTimeout));
}

// The first line of channel 1's mix after three fader steps from -oo.
const juce::String mixAfterSteps = "ch/01/mix OFF -73.1 OFF +0";

// The session as the files hold it after the quit: the fader steps, the windows open, and the key map with the added
// key and nothing else.
void expectSessionKept(const juce::File& home)
{
    EXPECT_EQ(lineStarting(stateFile(home), "ch/01/mix "), mixAfterSteps);
    EXPECT_TRUE(lineStarting(stateFile(home), "-localprefs/windows/buses ON \"").isNotEmpty());
    EXPECT_TRUE(lineStarting(stateFile(home), "-localprefs/windows/setup ON \"").isNotEmpty());
    const auto xml = juce::parseXML(keyFile(home));
    ASSERT_NE(xml, nullptr) << "key map written";
    ASSERT_EQ(xml->getNumChildElements(), 1);
    const juce::XmlElement* mapping = xml->getChildByName("MAPPING");
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->getStringAttribute("commandId"), "2019");
    EXPECT_EQ(mapping->getStringAttribute("key"), "ctrl + K");
}

// The centre of the connection page's IP editor in the Setup window: the window's 1-pixel border and 26-pixel title
// bar, the module's 2-pixel margin, its 36-pixel tab bar and 1-pixel outline, then the editor at 15, 20 (160 by 25).
constexpr int ipEditorX = 1 + 2 + 1 + 15 + 80;
constexpr int ipEditorY = 1 + 26 + 2 + 36 + 1 + 20 + 12;

// Waits for a line of the emulator's log as waitForLogLine does, nudging the editor's main window once a second so that
// a key event waiting in the editor's queue is read.
bool waitForLogLineNudging(const juce::File& log, const std::vector<std::string>& needles, XClient& x, Window main)
{
    const auto deadline = Clock::now() + connectTimeout;
    while (Clock::now() < deadline)
    {
        if (waitForLogLine(log, needles, seconds(1)))
            return true;
        x.nudge(main);
    }
    return false;
}

// Connects as a user does with the last mixer remembered: the emulator's address typed into the IP editor with
// Return, which aims the editor at it; its answer to the next poll is the last mixer, "Connect" (Return) is answered
// to the question that follows, and going online then asks the synchronisation question, which stays open.
void openSynchronisationQuestion(XClient& x, Window main, const std::string& address, const juce::File& log)
{
    const Window setup = x.waitForWindow("Setup", milliseconds(0));
    ASSERT_NE(setup, 0u) << "the Setup window of the last run";
    x.sendClick(setup, ipEditorX, ipEditorY);
    x.type(setup, address);
    ASSERT_TRUE(waitForLogLineNudging(log, {"\"dir\":\"in\"", "\"/xinfo\""}, x, main)) << "the editor's poll";
    // Each "Connect to" question is answered "Connect" (Return) until the connect request arrives. The question can
    // be asked twice: while it is open the status still says "searching", the offline poll makes the connection page
    // search again, which empties the device list, so the answer finds no row and the next discovery answer asks
    // anew.
    const auto deadline = Clock::now() + connectTimeout;
    std::set<Window> answered;
    bool requested = false;
    while (!requested && Clock::now() < deadline)
    {
        const Window connect = x.waitForWindow("Connect to ", seconds(1));
        if (connect != 0 && answered.insert(connect).second)
            x.type(connect, "");
        else
            x.nudge(main);
        requested = waitForLogLine(log, {"\"dir\":\"in\"", "\"/status\""}, milliseconds(0));
    }
    ASSERT_FALSE(answered.empty()) << "the connect question";
    ASSERT_TRUE(requested) << "the connect request";
    const auto questionDeadline = Clock::now() + connectTimeout;
    Window question = 0;
    while (question == 0 && Clock::now() < questionDeadline)
        if ((question = x.waitForWindow("Synchronize (recommended)", seconds(1))) == 0)
            x.nudge(main);
    ASSERT_NE(question, 0u) << "the synchronisation question";
}

// A message the emulator received: its address (or "raw " and the bytes of what did not parse) and its first
// argument as text ("" when it has none).
struct sReceived
{
    std::string address;
    std::string first;
};

// The emulator's log of what it received, read once a marker sent after everything else has arrived.
std::vector<sReceived> receivedMessages(const juce::File& log, const std::string& address)
{
    corvel::test::UdpClient marker;
    marker.send(address, 10024, corvel::test::oscBytes("/marker/end"));
    EXPECT_TRUE(waitForLogLine(log, {"\"dir\":\"in\"", "/marker/end"}, connectTimeout));
    std::vector<sReceived> received;
    juce::StringArray lines;
    log.readLines(lines);
    for (const juce::String& line : lines)
    {
        const juce::var e = juce::JSON::parse(line);
        if (e["dir"].toString() != "in")
            continue;
        const juce::String what =
            e["addr"].toString().isNotEmpty() ? e["addr"].toString() : "raw " + e["raw"].toString();
        const juce::var& args = e["args"];
        const std::string first = args.isArray() && args.size() > 0 ? args[0].toString().toStdString() : "";
        if (what != "/marker/end")
            received.push_back({what.toStdString(), first});
    }
    return received;
}

std::vector<std::string> receivedByEmulator(const juce::File& log, const std::string& address)
{
    std::vector<std::string> addresses;
    for (const sReceived& r : receivedMessages(log, address))
        addresses.push_back(r.address);
    return addresses;
}

struct sQuit
{
    const char* name;
    int signal;         // 0: the window manager's close request
    bool burst = false; // then the three signals in turn until the editor has ended
};
const sQuit signalQuits[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};

// The editor's exit code after the quit, with waitForQuit's codes: -1 when a signal ended it, -2 when it still runs
// after the time-out.
int exitAfter(EditorProcess& editor, XClient& x, Window main, const sQuit& quit)
{
    if (quit.signal == 0)
        x.sendCloseRequest(main);
    else
        editor.sendSignal(quit.signal);
    if (!quit.burst)
        return waitForQuit(editor, x, main, exitTimeout);
    // Signals keep coming while the editor saves, and until it has ended.
    const auto deadline = Clock::now() + exitTimeout;
    for (int k = 0; Clock::now() < deadline; ++k)
    {
        if (const auto code = editor.waitForExit(milliseconds(1)))
            return *code;
        editor.sendSignal(signalQuits[k % 3].signal);
    }
    return -2;
}
} // namespace

TEST(AppShell, EverySignalKeepsTheSessionAndExitsWithZero)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    XClient x;
    ASSERT_TRUE(x.valid());
    std::vector<sQuit> quits(std::begin(signalQuits), std::end(signalQuits));
    quits.push_back({"signals during the save", SIGTERM, true});
    for (const sQuit& q : quits)
    {
        SCOPED_TRACE(q.name);
        corvel::test::ScopedTempHome home;
        prepareSession(home.folder(), "127.0.0.1");
        {
            EditorProcess editor;
            const Window w = startSession(editor, x, home.folder());
            ASSERT_NE(w, 0u);
            editSession(x, w);
            EXPECT_EQ(exitAfter(editor, x, w, q), 0);
            EXPECT_EQ(editor.errorOutput(), "");
        }
        expectSessionKept(home.folder());
    }
}

// A quit during a synchronisation pass, in either direction, by a signal or by the close button, ends the pass as a loss
// of the link would: the editor exits long before the pass's request time, with the session kept, and the console gets
// nothing more of the pass (no clock, none of the meter subscriptions that end a pass, no keep-alive) but the bare
// "/unsubscribe" (and the window states the quit stores).
// The console answers every strip's request late, so the pass is surely under way when the quit comes; what the pass
// had in flight at that moment may still arrive, which is only ever a strip's request or node. The pages ask for their
// meters when they learn the link is up, which a busy machine may let come after the pass's first requests and after
// the quit was sent (the quit takes its turn behind them); those meters, and their renewals, may come until the exit's
// "/unsubscribe" ends them, never after it.
TEST(AppShell, AQuitDuringAPassEndsItAtOnceAndSendsNothingMore)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    XClient x;
    ASSERT_TRUE(x.valid());
    struct Case
    {
        const char* direction;
        sQuit quit;
    };
    const Case cases[] = {{"-x", {"SIGTERM", SIGTERM}}, {"-p", {"SIGTERM", SIGTERM}}, {"-x", {"close request", 0}},
                          {"-p", {"close request", 0}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.direction) + ", " + c.quit.name);
        corvel::test::ScopedTempHome home;
        const juce::File log = home.folder().getChildFile("emulator.log");
        corvel::test::EmulatorProcess emulator;
        const std::string address = corvel::test::nextEmulatorAddress();
        ASSERT_TRUE(emulator.start(address, {"--log", log.getFullPathName().toStdString()}));
        ASSERT_TRUE(emulator.command("delay /ch/* 25").has_value());
        {
            EditorProcess editor;
            ASSERT_TRUE(editor.start({"-i", address, c.direction}, home.folder(), home.folder()));
            const Window w = x.waitForWindow(mainTitle, startTimeout);
            ASSERT_NE(w, 0u);
            ASSERT_TRUE(waitForLogLine(log, {"\"dir\":\"in\"", "\"/ch/0"}, connectTimeout)) << "the pass is under way";
            corvel::test::UdpClient marker;
            marker.send(address, 10024, corvel::test::oscBytes("/marker/quit"));
            ASSERT_TRUE(waitForLogLine(log, {"\"dir\":\"in\"", "/marker/quit"}, connectTimeout));
            const auto quitAt = Clock::now();
            if (c.quit.signal == 0)
                x.sendCloseRequest(w);
            else
                editor.sendSignal(c.quit.signal);
            EXPECT_EQ(waitForQuit(editor, x, w, exitTimeout), 0);
            // The pass's request time is 5 s; the quit does not wait for it.
            EXPECT_LT(Clock::now() - quitAt, seconds(4));
        }
        EXPECT_GT(stateFile(home.folder()).getSize(), 20000) << "the session is kept";
        const std::vector<sReceived> received = receivedMessages(log, address);
        const auto quitAt = std::find_if(received.begin(), received.end(),
                                         [](const sReceived& r) { return r.address == "/marker/quit"; });
        ASSERT_NE(quitAt, received.end());
        std::string afterQuit;
        for (auto r = std::next(quitAt); r != received.end(); ++r)
            afterQuit += " " + r->address + (r->first.empty() ? "" : " " + r->first);
        SCOPED_TRACE("after the quit:" + afterQuit);
        int bareUnsubscribes = 0;
        for (auto r = std::next(quitAt); r != received.end(); ++r)
        {
            const bool meters = r->address == "/batchsubscribe" || r->address == "/renew" ||
                                (r->address == "/unsubscribe" && !r->first.empty());
            // The pass ends with the subscriptions of slots 1 and 6; a quit during it sends neither.
            const bool passMeters = r->address == "/batchsubscribe" && (r->first == "meters/1" || r->first == "meters/6");
            bareUnsubscribes += r->address == "/unsubscribe" && r->first.empty();
            // The window states the quit stores are the user's session, sent as any of the user's writes.
            EXPECT_TRUE((r->address == "/unsubscribe" && r->first.empty()) ||
                        (meters && !passMeters && bareUnsubscribes == 0) || r->address.rfind("/ch/", 0) == 0 ||
                        r->address.rfind("/-localprefs/", 0) == 0)
                << r->address << " " << r->first << " after the quit";
        }
        EXPECT_EQ(bareUnsubscribes, 1);
        EXPECT_EQ(emulator.stop(), 0);
    }
}

// A quit while "Synchronize (recommended)" is open ends the box, which is no answer: the link goes back offline and the
// mixer gets nothing of a synchronisation pass (no preferences, snapshot or status requests, no clock). What arrives is
// what came before the question (the polls, the connect request, and, once the link counted as online, the pages'
// meter requests with their renewals, which come every 2 s however long the question stays open, and the local
// preferences, among them the window states the close button stores) and the bare "/unsubscribe" that ends those
// meters at the exit.
TEST(AppShell, AQuitWhileTheSynchronisationQuestionIsOpenKeepsTheSessionAndStartsNoPass)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    XClient x;
    ASSERT_TRUE(x.valid());
    std::vector<sQuit> quits(std::begin(signalQuits), std::end(signalQuits));
    quits.push_back({"close request", 0});
    for (const sQuit& q : quits)
    {
        SCOPED_TRACE(q.name);
        corvel::test::ScopedTempHome home;
        const juce::File log = home.folder().getChildFile("emulator.log");
        corvel::test::EmulatorProcess emulator;
        const std::string address = corvel::test::nextEmulatorAddress();
        ASSERT_TRUE(emulator.start(address, {"--log", log.getFullPathName().toStdString()}));
        prepareSession(home.folder(), address);
        {
            EditorProcess editor;
            const Window w = startSession(editor, x, home.folder());
            ASSERT_NE(w, 0u);
            editSession(x, w);
            ASSERT_NO_FATAL_FAILURE(openSynchronisationQuestion(x, w, address, log));
            EXPECT_EQ(exitAfter(editor, x, w, q), 0);
            EXPECT_EQ(editor.errorOutput(), "");
        }
        expectSessionKept(home.folder());
        const std::set<std::string> expected = {"/xinfo",          "/status", "/xremotenfb",
                                                "/batchsubscribe", "/renew",  "/unsubscribe"};
        const std::vector<std::string> received = receivedByEmulator(log, address);
        EXPECT_NE(std::find(received.begin(), received.end(), "/status"), received.end()) << "the connect request";
        for (const std::string& r : received)
            EXPECT_TRUE(expected.count(r) == 1 || r.rfind("/-localprefs/", 0) == 0) << r;
        EXPECT_EQ(emulator.stop(), 0);
    }
}

// A save that fails at a signal quit is told on standard error, one line per file, and the exit code is 1; the file
// that could not be written stays as it was.
TEST(AppShell, AFailedSaveOnASignalQuitIsToldOnStandardErrorAndExitsWithOne)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    XClient x;
    ASSERT_TRUE(x.valid());
    struct sCase
    {
        const char* name;
        bool fileSizeLimit;   // no file may grow past 10 bytes: both saves fail
        bool keyMapIsAFolder; // a folder (not empty) where the key map goes: only the key map fails
        bool errorClosed;     // standard error has no reader: writing there does not end the editor
    };
    const sCase cases[] = {{"file size limit", true, false, false},
                           {"key map path taken by a folder", false, true, false},
                           {"file size limit, standard error closed", true, false, true}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        corvel::test::ScopedTempHome home;
        prepareSession(home.folder(), "127.0.0.1");
        const juce::String statePath = stateFile(home.folder()).getFullPathName();
        const juce::String keyPath = keyFile(home.folder()).getFullPathName();
        juce::String stateBefore;
        {
            EditorProcess editor;
            const Window w = startSession(editor, x, home.folder(), c.fileSizeLimit);
            ASSERT_NE(w, 0u);
            editSession(x, w);
            stateBefore = stateFile(home.folder()).loadFileAsString();
            if (c.keyMapIsAFolder)
            {
                ASSERT_TRUE(keyFile(home.folder()).getChildFile("inside").create().wasOk());
            }
            if (c.fileSizeLimit)
            {
                const rlimit limit{10, 10};
                ASSERT_EQ(prlimit(editor.processId(), RLIMIT_FSIZE, &limit, nullptr), 0);
            }
            if (c.errorClosed)
                editor.closeErrorOutput();
            EXPECT_EQ(exitAfter(editor, x, w, {"SIGTERM", SIGTERM}), 1);
            std::string expected;
            if (c.fileSizeLimit)
                expected += "Corvel-Edit: state file could not be written: " + statePath.toStdString() + "\n";
            expected += "Corvel-Edit: key map could not be written: " + keyPath.toStdString() + "\n";
            EXPECT_EQ(editor.errorOutput(), c.errorClosed ? "" : expected);
        }
        if (c.fileSizeLimit)
            EXPECT_EQ(stateFile(home.folder()).loadFileAsString(), stateBefore) << "the old state file stays whole";
        else
            EXPECT_EQ(lineStarting(stateFile(home.folder()), "ch/01/mix "), mixAfterSteps);
        EXPECT_TRUE(keyFile(home.folder()).isDirectory() || !keyFile(home.folder()).exists());
    }
}
