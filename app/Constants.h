// The constants every unit of the program shares: identity, file paths, update paths,
// message codes, thread names and priorities, and the window titles.
#pragma once

#include "OS.h"
#include "SupportDefs.h"

// Identity.
#define APP_SIGNATURE "application/x-vnd.Orlind-Verbarium"
// The version is the project's (CMakeLists.txt).
#define APP_VERSION VERBARIUM_VERSION
#define APP_VERSION_CODE VERBARIUM_VERSION_CODE

// The two files, at the platform's paths (the storage kit maps them onto the user's).
#define SETTINGS_PATH "/boot/home/config/settings/Verbarium"
#define LIBRARY_PATH "/boot/home/config/settings/Verbarium.xml"

// Message codes.
enum : uint32 {
    FIND_TERM = 'term',
    CHANGE_SOURCE = 'chsr',
    GET_WORD = 'gwrd',
    HISTORY_TERM = 'hist',
    SAVE_SEARCH = 'ssch',
    CHECK_UPDATE = 'upda',
    Reload_XML = 'rlxm',
    SHOW_ABOUT = 'abot',
    KEEP_POSITION = 'keep',
    COLOUR_RESULTS = 'colr',
    CLEAR_INPUT = 'clin',
    PREDICT_TEXT = 'spre',
    USE_PROXY = 'prox',
    STARTUP_UPDATE = 'supd',
    PROXY_CLOSED = 'nlpx',
    PROXY_OK = 'prok',
    PROXY_CANCEL = 'prno',
    NEXT_DEF = 'nxdf',
    PREV_DEF = 'pvdf',
    PROGRESS = 'prog',
    // A word from outside the window (the command line): string "term".
    LOOK_UP_WORD = 'lkwd',
};

// The type code with which a downloaded file's type attribute is written.
#define MIME_TYPE_CODE 'MIME'

// Threads the program starts.
#define UPDATE_THREAD_NAME "Verbarium: Update Check"
#define WORKER_PRIORITY B_NORMAL_PRIORITY

// Window titles and shared texts.
#define TITLE_IDLE "Verbarium"
#define TITLE_SEARCHING "Verbarium... Searching"
#define TITLE_ERROR "Verbarium... Error"
#define TITLE_NO_RESULTS "Verbarium... No Results"
#define TITLE_ABOUT "Verbarium... About"
#define TITLE_RESULTS_PREFIX "Verbarium: "
#define STATUS_WAITING "Waiting..."
