// Status codes. B_OK is 0 and every error is negative, as on the platform.
#pragma once

#include <climits>

enum {
    B_OK = 0,
    B_NO_ERROR = 0,
    B_ERROR = -1,

    // The codes below count up by one from INT_MIN: B_NO_MEMORY is the base itself, B_IO_ERROR
    // INT_MIN + 1. Inserting a code shifts the value of each one after it, so a new code at the
    // end disturbs none.
    B_GENERAL_ERROR_BASE = INT_MIN,
    B_NO_MEMORY = B_GENERAL_ERROR_BASE,
    B_IO_ERROR,
    B_PERMISSION_DENIED,
    B_BAD_INDEX,
    B_BAD_TYPE,
    B_BAD_VALUE,
    B_MISMATCHED_VALUES,
    B_NAME_NOT_FOUND,
    B_NAME_IN_USE,
    B_TIMED_OUT,
    B_INTERRUPTED,
    B_WOULD_BLOCK,
    B_CANCELED,
    B_NO_INIT,
    B_BUSY,
    B_NOT_ALLOWED,
    B_BAD_DATA,
    B_BAD_THREAD_ID,
    B_BAD_TEAM_ID,
    B_BAD_PORT_ID,
    B_BAD_HANDLER,
    B_DUPLICATE_REPLY,
    B_MESSAGE_TO_SELF,
    B_ENTRY_NOT_FOUND,
    B_FILE_EXISTS,
    B_FILE_ERROR,
    B_NOT_A_DIRECTORY,
    B_IS_A_DIRECTORY,
    B_DEVICE_FULL,
    B_LINK_LIMIT,
    B_UNSUPPORTED,
};
