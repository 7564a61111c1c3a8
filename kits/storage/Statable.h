// BStatable: what can be asked of any node.
#pragma once

#include <sys/types.h>

#include "SupportDefs.h"

class BStatable {
public:
    virtual ~BStatable() = default;
    virtual status_t GetSize(off_t* size) const = 0;
    virtual status_t GetPermissions(mode_t* permissions) const = 0;
    virtual status_t SetPermissions(mode_t permissions) = 0;
    virtual bool IsFile() const = 0;
    virtual bool IsDirectory() const = 0;
};
