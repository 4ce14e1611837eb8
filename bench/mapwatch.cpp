// mapwatch: reports, with a CLOCK_MONOTONIC time stamp, every window that gets mapped or
// unmapped on the X display, and clicks the pointer on request. bench/measure.py runs it
// beside the programs it times; Python's time.monotonic() reads the same clock.
//
// It selects SubstructureNotify on the root window, and StructureNotify on every window
// created as a child of the root (top-level windows, window-manager frames, tray icon
// windows before they are docked), so it hears a window's MapNotify wherever the window
// has been reparented to since (into a frame, into the tray host's socket).
//
// Output, one line per event:
//   ready
//   <ns> map <window> pid=<P> frame=<0|1> in=<C> geom=<x>,<y>,<w>,<h> name=<WM_NAME>
//   <ns> unmap <window> pid=<P>
//   <ns> clicked <x> <y> <button>
//   <ns> moved <x> <y>
//   <ns> key <keysym>
//   <ns> where <window> <x>,<y>,<w>,<h>
// P is the window's _NET_WM_PID, or its client's for a window-manager frame (frame=1), or
// 0. C tells where the window lives: "root" (a child of the root window), the WM_CLASS
// class of its nearest ancestor that has one ("trayer" for an icon docked in the tray
// host), or "wm" (inside a window-manager frame).
//
// Commands on standard input, one a line:
//   click X Y [BUTTON]   move the pointer to X,Y, wait for it to arrive, then press and
//                        release BUTTON (default 1) through the XTEST extension; the time
//                        stamp is taken just before the press is sent
//   move X Y             move the pointer to X,Y
//   key KEYSYM           press and release a key through XTEST (e.g. "key Escape")
//   where WINDOW         the window's position on the root window and size
//   quit
//
// Precision: events are stamped as they are taken from the X connection, all pending ones
// first, before any query about them is made, so a stamp lags the server's handling of
// the request by the socket latency (tens of microseconds on an idle machine, up to a
// scheduling slice when the machine is loaded). XTEST comes from libXtst.so.6, loaded at
// run time so no development package is needed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using FakeButton = int (*)(Display *, unsigned int, Bool, unsigned long);
using FakeKey = int (*)(Display *, unsigned int, Bool, unsigned long);
using FakeMotion = int (*)(Display *, int, int, int, unsigned long);

FakeButton fakeButton;
FakeKey fakeKey;
FakeMotion fakeMotion;

Atom atomPid;

long long nowNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

int ignoreErrors(Display *, XErrorEvent *)
{
    return 0; // windows come and go: a query about one that is gone is not a fault
}

long windowPid(Display *dpy, Window w)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(dpy, w, atomPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success
        && data) {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            pid = static_cast<long>(*reinterpret_cast<unsigned long *>(data));
        XFree(data);
    }
    return pid;
}

Window parentOf(Display *dpy, Window w)
{
    Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &count))
        return None;
    if (children)
        XFree(children);
    return parent;
}

// The pid of a window, or of the client inside a window-manager frame.
long pidOf(Display *dpy, Window w)
{
    if (const long pid = windowPid(dpy, w))
        return pid;
    Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    long pid = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !pid; ++i)
            pid = windowPid(dpy, children[i]);
        if (children)
            XFree(children);
    }
    return pid;
}

std::string nameOf(Display *dpy, Window w)
{
    char *name = nullptr;
    std::string result;
    if (XFetchName(dpy, w, &name) && name) {
        result = name;
        XFree(name);
    }
    for (char &c : result)
        if (c == ' ' || c == '\n')
            c = '_';
    return result;
}

bool geometryOf(Display *dpy, Window w, int &x, int &y, unsigned &width, unsigned &height)
{
    Window root = None, child = None;
    int wx = 0, wy = 0;
    unsigned border = 0, depth = 0;
    if (!XGetGeometry(dpy, w, &root, &wx, &wy, &width, &height, &border, &depth))
        return false;
    return XTranslateCoordinates(dpy, w, root, 0, 0, &x, &y, &child);
}

struct Stamped {
    long long ns;
    XEvent event;
};

// The WM_CLASS class of a window, or "" when it has none.
std::string classOf(Display *dpy, Window w)
{
    XClassHint hint {};
    std::string result;
    if (XGetClassHint(dpy, w, &hint)) {
        if (hint.res_class)
            result = hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return result;
}

// Where a window lives: "root" when it is a child of the root window, else the WM_CLASS
// class of its nearest ancestor that has one ("trayer" for a docked tray icon), or "wm"
// when none has (inside a window-manager frame).
std::string containerOf(Display *dpy, Window rootWindow, Window w)
{
    Window parent = parentOf(dpy, w);
    if (parent == None)
        return "gone";
    if (parent == rootWindow)
        return "root";
    for (int depth = 0; depth < 16 && parent != None && parent != rootWindow; ++depth) {
        const std::string name = classOf(dpy, parent);
        if (!name.empty())
            return name;
        parent = parentOf(dpy, parent);
    }
    return "wm";
}

void reportMap(Display *dpy, Window rootWindow, long long ns, Window w, const char *how)
{
    const long ownPid = windowPid(dpy, w);
    const long pid = ownPid ? ownPid : pidOf(dpy, w);
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
    geometryOf(dpy, w, x, y, width, height);
    std::printf("%lld %s 0x%lx pid=%ld frame=%d in=%s geom=%d,%d,%u,%u name=%s\n", ns, how, w, pid, ownPid ? 0 : 1,
                containerOf(dpy, rootWindow, w).c_str(), x, y, width, height, nameOf(dpy, w).c_str());
}

void handleCommand(Display *dpy, const std::string &line)
{
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "click") {
        int x = 0, y = 0;
        unsigned button = 1;
        in >> x >> y >> button;
        if (!fakeButton) {
            std::printf("error no XTEST\n");
            return;
        }
        fakeMotion(dpy, -1, x, y, CurrentTime);
        XSync(dpy, False);
        // Wait until the server has the pointer there, so the press lands on the icon.
        for (int i = 0; i < 200; ++i) {
            Window r = None, c = None;
            int rx = 0, ry = 0, wx = 0, wy = 0;
            unsigned mask = 0;
            XQueryPointer(dpy, DefaultRootWindow(dpy), &r, &c, &rx, &ry, &wx, &wy, &mask);
            if (rx == x && ry == y)
                break;
            usleep(1000);
        }
        usleep(20000); // let the programs handle the move first
        const long long ns = nowNs();
        fakeButton(dpy, button, True, CurrentTime);
        fakeButton(dpy, button, False, CurrentTime);
        XFlush(dpy);
        std::printf("%lld clicked %d %d %u\n", ns, x, y, button);
    } else if (verb == "move") {
        int x = 0, y = 0;
        in >> x >> y;
        if (fakeMotion) {
            fakeMotion(dpy, -1, x, y, CurrentTime);
            XSync(dpy, False);
        }
        std::printf("%lld moved %d %d\n", nowNs(), x, y);
    } else if (verb == "key") {
        std::string name;
        in >> name;
        const KeyCode code = XKeysymToKeycode(dpy, XStringToKeysym(name.c_str()));
        if (!fakeKey || !code) {
            std::printf("error key %s\n", name.c_str());
            return;
        }
        const long long ns = nowNs();
        fakeKey(dpy, code, True, CurrentTime);
        fakeKey(dpy, code, False, CurrentTime);
        XFlush(dpy);
        std::printf("%lld key %s\n", ns, name.c_str());
    } else if (verb == "where") {
        std::string id;
        in >> id;
        const Window w = std::strtoul(id.c_str(), nullptr, 0);
        int x = 0, y = 0;
        unsigned width = 0, height = 0;
        if (geometryOf(dpy, w, x, y, width, height))
            std::printf("%lld where 0x%lx %d,%d,%u,%u\n", nowNs(), w, x, y, width, height);
        else
            std::printf("%lld where 0x%lx gone\n", nowNs(), w);
    } else if (verb == "quit") {
        std::exit(0);
    } else if (!verb.empty()) {
        std::printf("error unknown command %s\n", verb.c_str());
    }
}

} // namespace

int main()
{
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "mapwatch: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    if (void *xtst = dlopen("libXtst.so.6", RTLD_NOW)) {
        fakeButton = reinterpret_cast<FakeButton>(dlsym(xtst, "XTestFakeButtonEvent"));
        fakeKey = reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent"));
        fakeMotion = reinterpret_cast<FakeMotion>(dlsym(xtst, "XTestFakeMotionEvent"));
        if (!fakeButton || !fakeKey || !fakeMotion)
            fakeButton = nullptr;
    }
    atomPid = XInternAtom(dpy, "_NET_WM_PID", False);
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("ready%s\n", fakeButton ? "" : " (no XTEST: clicks unavailable)");

    std::set<Window> watched;
    std::string pending;
    pollfd fds[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
        if (XPending(dpy) == 0 && poll(fds, 2, -1) < 0)
            continue;
        // Stamp everything that has arrived before asking the server anything.
        std::vector<Stamped> events;
        while (XPending(dpy)) {
            Stamped s {};
            XNextEvent(dpy, &s.event);
            s.ns = nowNs();
            events.push_back(s);
        }
        for (const Stamped &s : events) {
            const XEvent &e = s.event;
            if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
                const Window w = e.xcreatewindow.window;
                watched.insert(w);
                XSelectInput(dpy, w, StructureNotifyMask);
                // Mapped already before the selection took hold: report it now (late).
                XWindowAttributes attributes {};
                if (XGetWindowAttributes(dpy, w, &attributes) && attributes.map_state != IsUnmapped)
                    reportMap(dpy, root, nowNs(), w, "map");
            } else if (e.type == DestroyNotify) {
                watched.erase(e.xdestroywindow.window);
            } else if (e.type == MapNotify && e.xmap.event == e.xmap.window) {
                reportMap(dpy, root, s.ns, e.xmap.window, "map");
            } else if (e.type == UnmapNotify && e.xunmap.event == e.xunmap.window) {
                std::printf("%lld unmap 0x%lx pid=%ld\n", s.ns, e.xunmap.window, pidOf(dpy, e.xunmap.window));
            }
        }
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buffer[512];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0)
                return 0;
            pending.append(buffer, static_cast<size_t>(n));
            size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                handleCommand(dpy, pending.substr(0, end));
                pending.erase(0, end + 1);
            }
            fds[1].revents = 0;
        }
    }
}
