/* A weston module for the tests: weston's headless backend has no input devices, and SDL 2.26
   cannot start on a compositor without a seat (it dereferences the missing input). This gives
   the compositor one seat with a pointer and a keyboard, as a desktop has. */
#include <stdlib.h>

#include <libweston/libweston.h>

/* Exported by libweston for backends, without a public header. */
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* compositor,
                      const char* name);
int weston_seat_init_pointer(struct weston_seat* seat);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
    (void)argc;
    (void)argv;
    struct weston_seat* seat = calloc(1, sizeof *seat);
    if (seat == NULL)
        return -1;
    weston_seat_init(seat, compositor, "default");
    if (weston_seat_init_pointer(seat) != 0 || weston_seat_init_keyboard(seat, NULL) != 0)
        return -1;
    return 0;
}
