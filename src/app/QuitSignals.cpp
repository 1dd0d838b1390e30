// The quit signals through a pipe that the message loop watches.
#include "app/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <ucontext.h>
#include <unistd.h>

namespace corvel
{
namespace
{
// The pipe stays open for the whole process: a signal that comes after the message loop has ended (while the session
// is being saved, say) writes into it harmlessly.
int signalPipe[2] = {-1, -1};
pthread_t messageThread;
constexpr int quitSignals[] = {SIGTERM, SIGHUP, SIGINT};

void onQuitSignal(int, siginfo_t*, void* context)
{
    const int savedErrno = errno;
    const char byte = 1;
    // Non-blocking: with the pipe full the message thread has a byte to read already.
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    // Another thread takes at most one: the signals are blocked there once the handler returns, so the kernel hands
    // every later one to the message thread. A stream of signals would otherwise keep cutting short a worker's wait,
    // which restarts with its whole time-out each time, and the worker could not end when the program stops it.
    if (!pthread_equal(pthread_self(), messageThread))
        for (int s : quitSignals)
            sigaddset(&static_cast<ucontext_t*>(context)->uc_sigmask, s);
    errno = savedErrno;
}
} // namespace

bool installQuitSignals(std::function<void()> quit)
{
    if (signalPipe[0] >= 0 || pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    messageThread = pthread_self();
    juce::LinuxEventLoop::registerFdCallback(signalPipe[0],
                                             [quit = std::move(quit)](int fd)
                                             {
                                                 char bytes[64];
                                                 while (read(fd, bytes, sizeof bytes) > 0)
                                                 {
                                                 }
                                                 quit();
                                             });
    struct sigaction action = {};
    action.sa_sigaction = onQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int s : quitSignals)
        sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    for (int s : quitSignals)
        sigaction(s, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}
} // namespace corvel
