// Gives a headless compositor's seat a pointer and a keyboard for the whole session.
// The pointer lets the compositor's own cursor commands move and click. The keyboard
// has a fixed US keymap and presses keys on request: a keyboard that brings a keymap
// of its own for each text typed makes XWayland pass every new keymap on to its
// clients as the keys arrive, and a client that reads the keymap late misses the keys.
//
//   virtual_seat SOCKET
//
// Prints "ready" once both exist and SOCKET listens. Each connection sends one line,
// "type TEXT" or "key NAME" (an XKB keysym name such as Return), and is answered "ok"
// once the compositor has every key, or "error: ..." with nothing pressed.
#define _GNU_SOURCE
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "virtual-pointer-unstable-v1-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

enum { maxKeys = 1024, pressed = 1, released = 0, keyDelayUs = 20000 };

static struct zwp_virtual_keyboard_manager_v1 *keyboard_manager;
static struct zwlr_virtual_pointer_manager_v1 *pointer_manager;
static struct wl_seat *seat;

struct stroke {
    xkb_keycode_t keycode;
    int shifted;
};

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        keyboard_manager = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        pointer_manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    else if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static uint32_t now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint32_t)(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

// The key and shift state that give the keysym in the first layout, if any does.
static int find_stroke(struct xkb_keymap *keymap, xkb_keysym_t sym, struct stroke *out)
{
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
        xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, code, 0);
        for (xkb_level_index_t level = 0; level < levels && level < 2; ++level) {
            const xkb_keysym_t *syms;
            if (xkb_keymap_key_get_syms_by_level(keymap, code, 0, level, &syms) == 1 && syms[0] == sym) {
                out->keycode = code;
                out->shifted = level == 1;
                return 1;
            }
        }
    }
    return 0;
}

// Decodes one UTF-8 character at *text and moves past it; 0 for a malformed one.
static uint32_t next_utf8(const char **text)
{
    const unsigned char *s = (const unsigned char *)*text;
    int extra = s[0] < 0x80 ? 0 : (s[0] & 0xE0) == 0xC0 ? 1 : (s[0] & 0xF0) == 0xE0 ? 2 : (s[0] & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) {
        *text += 1;
        return 0;
    }
    uint32_t cp = extra == 0 ? s[0] : s[0] & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((s[i] & 0xC0) != 0x80) {
            *text += i;
            return 0;
        }
        cp = cp << 6 | (s[i] & 0x3F);
    }
    *text += extra + 1;
    return cp;
}

// Turns a request into keystrokes; answers how many, or -1 with the reason in error.
static int plan(struct xkb_keymap *keymap, char *line, struct stroke *strokes, char *error, size_t error_size)
{
    int count = 0;
    if (strncmp(line, "key ", 4) == 0) {
        xkb_keysym_t sym = xkb_keysym_from_name(line + 4, XKB_KEYSYM_NO_FLAGS);
        if (sym == XKB_KEY_NoSymbol || !find_stroke(keymap, sym, &strokes[0])) {
            snprintf(error, error_size, "error: no key named %s", line + 4);
            return -1;
        }
        return 1;
    }
    if (strncmp(line, "type ", 5) != 0) {
        snprintf(error, error_size, "error: say type TEXT or key NAME");
        return -1;
    }
    for (const char *text = line + 5; *text;) {
        const char *start = text;
        uint32_t cp = next_utf8(&text);
        xkb_keysym_t sym = cp ? xkb_utf32_to_keysym(cp) : XKB_KEY_NoSymbol;
        if (count == maxKeys || sym == XKB_KEY_NoSymbol || !find_stroke(keymap, sym, &strokes[count])) {
            snprintf(error, error_size, "error: cannot type %.*s", (int)(text - start), start);
            return -1;
        }
        ++count;
    }
    return count;
}

static void press(struct wl_display *display, struct zwp_virtual_keyboard_v1 *keyboard, struct stroke stroke,
                  uint32_t shift_mask)
{
    // The keyboard speaks evdev codes; XKB keycodes are those plus 8.
    if (stroke.shifted)
        zwp_virtual_keyboard_v1_modifiers(keyboard, shift_mask, 0, 0, 0);
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), stroke.keycode - 8, pressed);
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), stroke.keycode - 8, released);
    if (stroke.shifted)
        zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
    wl_display_roundtrip(display);
}

static int listen_on(const char *path)
{
    struct sockaddr_un address = {.sun_family = AF_UNIX};
    if (strlen(path) >= sizeof address.sun_path)
        return -1;
    strcpy(address.sun_path, path);
    unlink(path);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || bind(fd, (struct sockaddr *)&address, sizeof address) != 0 || listen(fd, 4) != 0)
        return -1;
    return fd;
}

static int send_keymap(struct zwp_virtual_keyboard_v1 *keyboard, struct xkb_keymap *keymap)
{
    char *text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text)
        return 0;
    size_t size = strlen(text) + 1;
    int fd = memfd_create("keymap", MFD_CLOEXEC);
    int written = fd >= 0 && write(fd, text, size) == (ssize_t)size;
    free(text);
    if (written)
        zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)size);
    if (fd >= 0)
        close(fd);
    return written;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: virtual_seat SOCKET\n");
        return 2;
    }
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "virtual_seat: no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!keyboard_manager || !pointer_manager || !seat) {
        fprintf(stderr, "virtual_seat: the compositor offers no virtual pointers or keyboards\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1 *pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointer_manager, seat);
    zwlr_virtual_pointer_v1_frame(pointer);

    struct xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const struct xkb_rule_names names = {.rules = "evdev", .model = "pc105", .layout = "us"};
    struct xkb_keymap *keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
    struct zwp_virtual_keyboard_v1 *keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboard_manager, seat);
    if (!keymap || !send_keymap(keyboard, keymap)) {
        fprintf(stderr, "virtual_seat: no keymap\n");
        return 1;
    }
    const uint32_t shift_mask = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);

    // One press of Shift makes this keyboard the seat's, and its keymap XWayland's, before
    // any program under test starts.
    struct stroke shift;
    if (find_stroke(keymap, XKB_KEY_Shift_L, &shift))
        press(display, keyboard, shift, shift_mask);

    int server = listen_on(argv[1]);
    if (server < 0) {
        perror("virtual_seat: socket");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);

    static struct stroke strokes[maxKeys];
    for (;;) {
        int client = accept(server, NULL, NULL);
        if (client < 0)
            continue;
        char line[4 * maxKeys + 16];
        size_t used = 0;
        ssize_t got;
        while (used < sizeof line - 1 && (got = read(client, line + used, sizeof line - 1 - used)) > 0) {
            used += (size_t)got;
            if (memchr(line, '\n', used))
                break;
        }
        line[used] = '\0';
        line[strcspn(line, "\n")] = '\0';

        char answer[128] = "ok";
        int count = plan(keymap, line, strokes, answer, sizeof answer);
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                usleep(keyDelayUs);
            press(display, keyboard, strokes[i], shift_mask);
        }
        if (wl_display_get_error(display)) {
            fprintf(stderr, "virtual_seat: the compositor closed the connection\n");
            return 1;
        }
        strcat(answer, "\n");
        if (write(client, answer, strlen(answer)) < 0)
            perror("virtual_seat: answer");
        close(client);
    }
}
