// kit-gallery: one window with every control of the kits, for looking at them and for the
// GUI test that drives them. Each action prints a line on standard output.
#include <cstdio>

#include "Application.h"
#include "GalleryWindow.h"

int main() {
    // Line by line, so that a reader on a pipe sees each action as it happens.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    BApplication application("application/x-vnd.Verbarium-KitGallery");
    (new gallery::GalleryWindow())->Show();
    application.Run();
    return 0;
}
