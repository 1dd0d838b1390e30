// startup-probe PROGRAM [ARGS...]: starts the program on the X display, and prints the milliseconds from starting it
// to the first painted frame of its main window (the first time a pixel inside the window is no longer black), then
// closes the window as a window manager does and prints the program's peak resident memory in kilobytes.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// The first mapped top-level window at least 400 pixels wide, or 0.
Window mainWindow(Display* d)
{
    Window root = DefaultRootWindow(d), r, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, root, &r, &parent, &children, &count) == 0)
        return 0;
    for (unsigned i = 0; i < count && found == 0; ++i)
    {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) != 0 && a.map_state == IsViewable && a.width >= 400)
            found = children[i];
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

bool painted(Display* d, Window w)
{
    XImage* image = XGetImage(d, w, 20, 18, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel != 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: startup-probe PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr)
    {
        std::fprintf(stderr, "startup-probe: no display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    // Atoms a window manager would have created; the framework only looks up atoms that exist.
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    const Atom nudge = XInternAtom(d, "STARTUP_PROBE_NUDGE", False);
    XSync(d, False);

    const auto t0 = Clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0)
    {
        std::fprintf(stderr, "startup-probe: cannot start %s\n", argv[1]);
        return 2;
    }

    Window w = 0;
    while (w == 0 && msSince(t0) < 60000)
    {
        w = mainWindow(d);
        if (w == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    while (w != 0 && !painted(d, w) && msSince(t0) < 60000)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    const double firstPaint = msSince(t0);
    if (w == 0)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        std::fprintf(stderr, "startup-probe: no window\n");
        return 1;
    }

    // Close it; a property change now and then makes sure the framework reads its queued events.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(deleteWindow);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
    int status = 0;
    rusage usage{};
    for (long n = 0; wait4(pid, &status, WNOHANG, &usage) == 0; ++n)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        XChangeProperty(d, w, nudge, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&n), 1);
        XFlush(d);
    }
    XCloseDisplay(d);
    std::printf("first_paint_ms %.1f\npeak_rss_kb %ld\nexit %d\n", firstPaint, usage.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}
