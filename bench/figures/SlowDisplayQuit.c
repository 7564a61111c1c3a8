// Preloaded by exit.sh to stand for a display shutdown that waits on another process (a
// D-Bus service or an input method that answers late): SDL_Quit takes 1.5 s longer.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>

void SDL_Quit(void) {
    usleep(1500000);
    void (*quit)(void) = (void (*)(void))dlsym(RTLD_NEXT, "SDL_Quit");
    if (quit != 0)
        quit();
}
