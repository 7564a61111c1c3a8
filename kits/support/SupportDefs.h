// Basic types and status codes of the platform.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Errors.h"

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

typedef int32 status_t;
typedef int64 bigtime_t;
typedef int32 thread_id;
typedef int32 team_id;
typedef uint32 type_code;

// Type codes of typed data (message fields, attributes).
enum : type_code {
    B_ANY_TYPE = 'ANYT',
    B_BOOL_TYPE = 'BOOL',
    B_INT8_TYPE = 'BYTE',
    B_INT32_TYPE = 'LONG',
    B_INT64_TYPE = 'LLNG',
    B_FLOAT_TYPE = 'FLOT',
    B_STRING_TYPE = 'CSTR',
    B_POINTER_TYPE = 'PNTR',
    B_POINT_TYPE = 'BPNT',
    B_RECT_TYPE = 'RECT',
    B_MESSAGE_TYPE = 'MSGG',
    B_MIME_STRING_TYPE = 'MIMS',
};

#ifndef B_EMPTY_STRING
#define B_EMPTY_STRING ""
#endif
