// The signals that end the program from outside: SIGTERM (a logout or a shutdown), SIGHUP (the terminal that started
// the program was closed) and SIGINT (Ctrl+C in it). All three take one path: the message loop is told, and the
// program then ends the way the quit command ends it, saving the session.
#pragma once

#include <functional>

namespace corvel
{
// Installs one handler for SIGTERM, SIGHUP and SIGINT, in place of the framework's handler of SIGINT, and ignores
// SIGPIPE (standard error may be gone after SIGHUP). The handler only writes a byte to a pipe that the message loop
// watches, and the calls it interrupts are restarted, so a signal never cuts short what the program is doing (a save
// under way included); a thread other than the message thread takes at most one of them and leaves the rest to the
// message thread. `quit` then runs on the message thread, once for each batch of signals read. Once per process;
// false when the pipe could not be made (the signals then keep their handlers). Message thread, once the framework's
// message manager exists.
bool installQuitSignals(std::function<void()> quit);
} // namespace corvel
