// Message codes that only the kits send to their own windows.
#pragma once

#include "SupportDefs.h"

enum : uint32 {
    // Something is invalid: the window draws when its queue has emptied.
    B_PRIVATE_UPDATE = '_UPD',
    // int64 "sync": the window answers DisplayServer::UpdateSynced once nothing invalid is
    // left undrawn.
    B_PRIVATE_SYNC = '_SYN',
};
