// Tries to take a key combination system-wide, as any other program would, and says
// whether the X server gave it: prints "grabbed" or "refused". With --hold it keeps the
// combination until its standard input closes.
//
//   grab_probe [--hold] KEYSYM [MODIFIER...]     MODIFIER: shift, ctrl, alt, super
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool refused = false;

int noteError(Display *, XErrorEvent *error)
{
    if (error->error_code == BadAccess)
        refused = true;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    int arg = 1;
    bool hold = false;
    if (arg < argc && std::strcmp(argv[arg], "--hold") == 0) {
        hold = true;
        ++arg;
    }
    if (arg >= argc) {
        std::fprintf(stderr, "usage: grab_probe [--hold] KEYSYM [shift|ctrl|alt|super]...\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "grab_probe: no display\n");
        return 2;
    }
    const KeySym keysym = XStringToKeysym(argv[arg++]);
    const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
    if (keycode == 0) {
        std::fprintf(stderr, "grab_probe: no such key on this keyboard\n");
        return 2;
    }
    unsigned int modifiers = 0;
    for (; arg < argc; ++arg) {
        const std::string name = argv[arg];
        if (name == "shift")
            modifiers |= ShiftMask;
        else if (name == "ctrl")
            modifiers |= ControlMask;
        else if (name == "alt")
            modifiers |= Mod1Mask; // where the test desktop maps Alt
        else if (name == "super")
            modifiers |= Mod4Mask;
        else {
            std::fprintf(stderr, "grab_probe: unknown modifier %s\n", name.c_str());
            return 2;
        }
    }
    XSetErrorHandler(noteError);
    XGrabKey(display, keycode, modifiers, DefaultRootWindow(display), True, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    std::printf("%s\n", refused ? "refused" : "grabbed");
    std::fflush(stdout);
    if (hold && !refused) {
        char buffer[64];
        while (std::fgets(buffer, sizeof buffer, stdin)) {
        }
    }
    XCloseDisplay(display);
    return 0;
}
