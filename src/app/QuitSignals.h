// The signals that end the program from outside: SIGTERM (a logout or a shutdown), SIGHUP (the terminal that started
// the program was closed) and SIGINT (Ctrl+C in it). All three take one path: the message loop is told, and the
// program then ends the way the quit command ends it, saving the session.
#pragma once

#include <functional>

namespace corvel
{
// Installs one handler for SIGTERM, SIGHUP and SIGINT, in place of the framework's handler of SIGINT, and ignores
// SIGPIPE (standard error may be gone after SIGHUP). The handler only writes a byte to a pipe, and the calls it
// interrupts are restarted, so a signal never cuts short what the program is doing (a save under way included); a
// thread other than the message thread takes at most one of them and leaves the rest to the message thread. A thread
// of its own reads the pipe and posts `quit` to the message queue, where it runs on the message thread in its turn,
// however busy the queue is (signals that come while it waits join it); from then on the message thread blocks the
// three signals, since the quit cannot be taken back, so a stream of them cannot slow the save down. Once per
// process; false when the pipe could not be made (the signals then keep their handlers). Message thread, once the
// framework's message manager exists.
bool installQuitSignals(std::function<void()> quit);

// Ends the thread that reads the pipe (nothing if none); signals after this only write to the pipe. At shutdown, on
// the message thread, before the framework's message manager is deleted.
void endQuitSignals();
} // namespace corvel
