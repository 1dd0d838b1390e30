// The quit signals through a pipe, and a thread that posts the quit to the message queue.
//
// Design note. The framework hands a descriptor's callback its turn only between two turns of the message queue, and
// the queue's own turn lasts for as long as messages keep coming. A busy program (a window repainting while a stream
// of signals slows every call down) can keep the queue from ever running dry; a callback on the pipe would then never
// run, and the program would never quit. So a thread of its own waits on the pipe and posts the quit as a message,
// which takes its turn in the queue like any other; once the quit is under way the framework takes no more messages,
// the queue runs dry and the loop ends. The program ends the thread at shutdown, before the message manager goes.
#include "app/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <system_error>
#include <thread>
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

// Made at install and ended at shutdown; held by pointer, since a process that leaves without a shutdown (an exit from
// elsewhere) must not end in std::terminate at the destruction of a thread still running.
std::thread* watcher = nullptr;
std::atomic<bool> watcherEnds{false};
// A quit posted and not yet run: the signals read meanwhile join it.
std::atomic<bool> quitPosted{false};

// Keeps the quit signals from the calling thread: from then on they wait, pending, and cost it nothing.
void blockQuitSignals()
{
    sigset_t mask;
    sigemptyset(&mask);
    for (int s : quitSignals)
        sigaddset(&mask, s);
    pthread_sigmask(SIG_BLOCK, &mask, nullptr);
}

// Waits on the pipe's read end (blocking) and posts `quit` for each batch of signals read, one post at a time, until
// endQuitSignals() tells it to end.
void watchSignals(std::function<void()> quit)
{
    blockQuitSignals();
    pthread_setname_np(pthread_self(), "quit signals");
    char bytes[64];
    for (;;)
    {
        const ssize_t n = read(signalPipe[0], bytes, sizeof bytes);
        if (watcherEnds.load())
            return;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        if (quitPosted.exchange(true))
            continue;
        const bool accepted = juce::MessageManager::callAsync(
            [quit]
            {
                quitPosted.store(false);
                // The quit is under way and cannot be taken back: the signals after it have nothing to add, and a
                // stream of them would otherwise take the time the save needs from this thread.
                blockQuitSignals();
                quit();
            });
        if (!accepted)
            quitPosted.store(false); // the message loop has ended: the quit is under way, and the signals are let go
    }
}

void onQuitSignal(int, siginfo_t*, void* context)
{
    const int savedErrno = errno;
    const char byte = 1;
    // Non-blocking: with the pipe full the thread that reads it has a byte to read already.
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
    if (signalPipe[0] >= 0 || pipe2(signalPipe, O_CLOEXEC) != 0)
        return false;
    // The handler's end never blocks; the thread's end does.
    const auto giveUp = []
    {
        close(signalPipe[0]);
        close(signalPipe[1]);
        signalPipe[0] = signalPipe[1] = -1;
        return false;
    };
    if (fcntl(signalPipe[1], F_SETFL, O_NONBLOCK) != 0)
        return giveUp();
    messageThread = pthread_self();
    try
    {
        watcher = new std::thread(watchSignals, std::move(quit));
    }
    catch (const std::system_error&)
    {
        return giveUp();
    }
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

void endQuitSignals()
{
    if (watcher == nullptr)
        return;
    watcherEnds.store(true);
    const char byte = 0;
    // With the pipe full the thread has bytes to read already.
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    watcher->join();
    delete watcher;
    watcher = nullptr;
}
} // namespace corvel
