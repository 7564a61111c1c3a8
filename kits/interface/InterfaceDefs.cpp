/*
 * Global helpers that forward to the one DisplayServer; beep() returns B_OK whatever happens, and
 * the panel colour is a fixed opaque grey.
 */
#include "InterfaceDefs.h"

#include "DisplayServer.h"

uint32 modifiers() {
    return BPrivate::DisplayServer::Default()->Modifiers();
}

status_t beep() {
    BPrivate::DisplayServer::Default()->Beep();
    return B_OK;
}

void set_application_icon(const uint8* rgba, int32 width, int32 height) {
    BPrivate::DisplayServer::Default()->SetIcon(rgba, width, height);
}

rgb_color ui_panel_background() {
    return rgb_color{216, 216, 216, 255};
}
