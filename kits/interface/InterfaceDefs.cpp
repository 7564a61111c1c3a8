#include "InterfaceDefs.h"

#include "DisplayServer.h"

uint32 modifiers() {
    return BPrivate::DisplayServer::Default()->Modifiers();
}

status_t beep() {
    BPrivate::DisplayServer::Default()->Beep();
    return B_OK;
}

rgb_color ui_panel_background() {
    return rgb_color{216, 216, 216, 255};
}
