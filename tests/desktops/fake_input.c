/* Presses keys and moves and clicks the pointer in a KWin session through KWin's
 * org_kde_kwin_fake_input protocol (the session must allow it: KWin started with
 * KWIN_WAYLAND_NO_PERMISSION_CHECKS=1). Reads commands from its standard input, one a
 * line, and answers "ok" to each once KWin has it:
 *   key CODE 1|0        an evdev key pressed (1) or released (0)
 *   button CODE 1|0     an evdev button (272 left, 273 right)
 *   move X Y            the pointer to a position in logical pixels
 * Prints "ready" once bound. */
#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

static struct org_kde_kwin_fake_input *input;

static void announce(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0)
        input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, version < 4 ? version : 4);
}

static void withdraw(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener listener = {announce, withdraw};

int main(void)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "fake_input: no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, NULL);
    wl_display_roundtrip(display);
    if (!input) {
        fprintf(stderr, "fake_input: the compositor offers no org_kde_kwin_fake_input\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "traylets tests", "keys and clicks for the tests");
    wl_display_roundtrip(display);
    printf("ready\n");
    fflush(stdout);

    char line[128];
    while (fgets(line, sizeof line, stdin)) {
        unsigned code, pressed;
        double x, y;
        if (sscanf(line, "key %u %u", &code, &pressed) == 2)
            org_kde_kwin_fake_input_keyboard_key(input, code, pressed);
        else if (sscanf(line, "button %u %u", &code, &pressed) == 2)
            org_kde_kwin_fake_input_button(input, code, pressed);
        else if (sscanf(line, "move %lf %lf", &x, &y) == 2)
            org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_double(x), wl_fixed_from_double(y));
        wl_display_roundtrip(display);
        printf("ok\n");
        fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
