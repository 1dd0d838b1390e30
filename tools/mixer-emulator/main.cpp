// mixer-emulator: a stand-in for the mixer on a loopback address, for the editor's link tests and its demo mode.
// Parses the command line, starts the emulator and runs it until SIGTERM, SIGINT, a quit command or the end of
// standard input.
#include "Emulator.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace
{
// Turns the command line into emu::Options, starts the emulator with them and hands control to its
// run loop until that returns. A signal reaches the loop in two ways: the handler sets
// stopRequested and writes a byte to wakePipe, and run is given the flag's address and the pipe's
// read end. Both are globals because a signal handler receives no context of its own. The pipe has
// to exist before the handlers are installed.
volatile int stopRequested = 0;
int wakePipe[2] = {-1, -1};

// Keeps to what a handler may do at any moment: setting a flag and calling write, which is
// async-signal-safe. The flag is set before the byte is written, so whoever wakes on the pipe
// finds it set.
void onSignal(int)
{
    stopRequested = 1;
    const char c = 0;
    // The write fails when the pipe is full, but then unread bytes are already waiting there, and
    // the flag is set in either case.
    if (write(wakePipe[1], &c, 1) < 0)
        stopRequested = 1;
}

const char* usage = R"(usage: mixer-emulator [options]
  -a, --address IP        the mixer's address (default 127.0.0.2; 127.0.0.0/8 unless --discovery)
  -f, --fixture FILE      the parameter store (default: the fixture of the source tree)
  -n, --name TEXT         mixer name (default: the fixture's /-prefs/name)
  -m, --model TEXT        model text (default KD40)
  -w, --firmware TEXT     firmware text (default 1.10)
      --state TEXT        first string of the /status answer (default active)
      --lifetime SECONDS  life of a subscription or /xremotenfb without renewal (default 10)
  -l, --log FILE          JSON-lines event log of every datagram ("-" for standard error)
      --firmware-out FILE where a programmed image is written (default /tmp/mixer-emulator-IP.update)
      --program-ms MS     programming delay before "sUpd" is answered, plus 1 ms per 128 bytes (default 100)
      --reboot-seconds S  silence after "ur**" (default 3)
      --discovery         also answer discovery on 0.0.0.0:10024 (only inside a network namespace of its own)
      --spoof-address IP  where the spoof command sends from (default 127.0.0.250)
      --no-stdin          take no commands from standard input (stop with SIGTERM)
  -c, --command TEXT      a control command to run at start (repeatable; see the help command)
  -h, --help              this text
Prints "ready IP" once its sockets are bound.
)";

// Works from left to right and stops at the first bad argument with a message in error; options
// read before it stay in o. A repeated option replaces its earlier value, except -c, whose texts
// are collected in order.
bool parseArgs(int argc, char** argv, emu::Options& o, std::string& error)
{
    for (int k = 1; k < argc; ++k)
    {
        const std::string a = argv[k];
        // Captures k by reference, so taking the value also moves the loop past it. The next word
        // is taken whatever it looks like, which lets "-l -" work and also makes "-n -f" set the
        // name to "-f".
        auto value = [&](std::string& out)
        {
            if (k + 1 >= argc)
            {
                error = a + " needs a value";
                return false;
            }
            out = argv[++k];
            return true;
        };
        auto number = [&](double& out)
        {
            std::string s;
            if (!value(s))
                return false;
            char* end = nullptr;
            out = std::strtod(s.c_str(), &end);
            // strtod has to use up the whole text, so "10s" is refused. The empty text needs its
            // own test, because there end already points at the closing zero.
            if (s.empty() || *end != 0 || out < 0 || out > 1e6)
            {
                error = a + ": not a number: " + s;
                return false;
            }
            return true;
        };
        double x = 0;
        std::string s;
        if (a == "-a" || a == "--address")
        {
            if (!value(o.address))
                return false;
        }
        else if (a == "-f" || a == "--fixture")
        {
            if (!value(o.fixture))
                return false;
        }
        else if (a == "-n" || a == "--name")
        {
            if (!value(o.name))
                return false;
        }
        else if (a == "-m" || a == "--model")
        {
            if (!value(o.model))
                return false;
        }
        else if (a == "-w" || a == "--firmware")
        {
            if (!value(o.firmware))
                return false;
        }
        else if (a == "--state")
        {
            if (!value(o.state))
                return false;
        }
        else if (a == "--lifetime")
        {
            if (!number(x))
                return false;
            o.lifetime = x;
        }
        else if (a == "-l" || a == "--log")
        {
            if (!value(o.logPath))
                return false;
        }
        else if (a == "--firmware-out")
        {
            if (!value(o.firmwareOut))
                return false;
        }
        else if (a == "--program-ms")
        {
            if (!number(x))
                return false;
            // The fraction is dropped: 99.9 becomes 99.
            o.programMs = static_cast<int>(x);
        }
        else if (a == "--reboot-seconds")
        {
            if (!number(x))
                return false;
            o.rebootSeconds = x;
        }
        else if (a == "--discovery")
            o.discovery = true;
        else if (a == "--spoof-address")
        {
            if (!value(o.spoofAddress))
                return false;
        }
        else if (a == "--no-stdin")
            o.readStdin = false;
        else if (a == "-c" || a == "--command")
        {
            if (!value(s))
                return false;
            o.commands.push_back(s);
        }
        else if (a == "-h" || a == "--help")
        {
            // Help that was asked for goes to standard output with exit code 0, whereas main
            // prints the same text to standard error after a bad option.
            std::fputs(usage, stdout);
            std::exit(0);
        }
        else
        {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}
} // namespace

// Exit codes: 2 for a bad command line, 1 when the pipe or the emulator cannot be set up, 0 once
// run has returned.
int main(int argc, char** argv)
{
    emu::Options options;
    std::string error;
    if (!parseArgs(argc, argv, options, error))
    {
        std::fprintf(stderr, "mixer-emulator: %s\n%s", error.c_str(), usage);
        return 2;
    }
    // Non-blocking, so that the handler cannot hang on a full pipe; close-on-exec, so that a
    // program started from here does not inherit it.
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return 1;
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    // Writing to a pipe whose reader has gone then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    emu::Emulator emulator;
    // The handlers are already in place, so a signal during start is not lost: the flag and the
    // byte are still there when run begins.
    if (!emulator.start(options, error))
    {
        std::fprintf(stderr, "mixer-emulator: %s\n", error.c_str());
        return 1;
    }
    std::printf("ready %s\n", options.address.c_str());
    // Standard output is fully buffered when it is a pipe, so without the flush a parent process
    // waiting for the "ready" line would not see it while run is going.
    std::fflush(stdout);
    emulator.run(&stopRequested, wakePipe[0]);
    return 0;
}
