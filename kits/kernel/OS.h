// Threads, teams and time.
//
// A thread is created suspended by spawn_thread and started by resume_thread; its entry's
// result is its exit status. Ids are positive; every thread has one, also the threads that
// spawn_thread did not make (the main thread), from the first time they ask for it.
// kill_thread ends a thread at its next cancellation point (every blocking libc call and
// every blocking wait of the kits, see WaitCondition.h) and returns once it has ended. Killing
// a thread that has ended, or an unknown id, does nothing and returns B_BAD_THREAD_ID; a
// thread that spawn_thread did not make cannot be killed (B_NOT_ALLOWED).
// A team is a process; its id is the process id.
#pragma once

#include "SupportDefs.h"

typedef int32 (*thread_func)(void* data);

enum {
    B_LOW_PRIORITY = 5,
    B_NORMAL_PRIORITY = 10,
    B_DISPLAY_PRIORITY = 15,
    B_URGENT_DISPLAY_PRIORITY = 20,
    B_REAL_TIME_DISPLAY_PRIORITY = 100,
    B_URGENT_PRIORITY = 110,
    B_REAL_TIME_PRIORITY = 120,
};

// Thread names are cut to this many bytes, terminator included.
#define B_OS_NAME_LENGTH 32
#define B_INFINITE_TIMEOUT (INT64_MAX)

typedef struct {
    thread_id thread;
    team_id team;
    char name[B_OS_NAME_LENGTH];
    int32 priority;
} thread_info;

typedef struct {
    team_id team;
    int32 thread_count;
    int32 argc;
    char args[64];
} team_info;

thread_id spawn_thread(thread_func function, const char* name, int32 priority, void* data);
status_t resume_thread(thread_id thread);
status_t kill_thread(thread_id thread);
// Waits until the thread has ended (starting it first when it is still suspended); its entry's
// result goes to exitValue, B_INTERRUPTED for a killed thread. The status of the last few
// hundred ended threads is kept.
status_t wait_for_thread(thread_id thread, status_t* exitValue);
status_t get_thread_info(thread_id thread, thread_info* info);
// The calling thread's id when name is null; otherwise the first live thread of that name.
thread_id find_thread(const char* name);
status_t rename_thread(thread_id thread, const char* name);

// Sleeps a number of microseconds; a cancellation point.
status_t snooze(bigtime_t microseconds);
// Microseconds since an arbitrary start, from a monotonic clock.
bigtime_t system_time();

// Fails with B_BAD_TEAM_ID once the team has ended. Ended child processes are reaped.
status_t get_team_info(team_id team, team_info* info);
