// The program's identity as the platform's resources would carry it.
#pragma once

#include "SupportDefs.h"

struct AppIdentity {
    const char* signature;
    int32 major, middle, minor;
    const char* variety;
    int32 internal;
    const char* shortInfo;
    const char* longInfo;
};

const AppIdentity& GetAppIdentity();
