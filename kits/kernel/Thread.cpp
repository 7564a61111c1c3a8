// Threads on pthreads. Every thread gets an id from one counter: spawned threads when they
// are made, other threads (the main thread) the first time they ask for their id. Records of
// ended threads are kept for a while so that wait_for_thread still finds the exit status.
#include <pthread.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <map>
#include <memory>

#include "OS.h"
#include "WaitCondition.h"

using BPrivate::WaitCondition;
using BPrivate::WaitLocker;

namespace {

enum class ThreadState { kSuspended, kRunning, kEnded };

struct ThreadRecord {
    thread_id id = -1;
    pthread_t handle{};
    bool spawned = false;
    char name[B_OS_NAME_LENGTH] = {};
    int32 priority = B_NORMAL_PRIORITY;
    thread_func entry = nullptr;
    void* data = nullptr;
    ThreadState state = ThreadState::kSuspended;
    status_t exitStatus = B_OK;
    // Who releases the pthread: one joiner claims it; a thread nobody claimed detaches itself
    // as it ends, so that threads nobody waits for leave nothing behind.
    bool joinClaimed = false;
    bool released = false;
};

constexpr size_t kEndedRecordsKept = 256;

// The process's thread table. Its condition is broadcast on every change of a thread's state.
struct ThreadTable {
    WaitCondition condition;
    std::map<thread_id, std::shared_ptr<ThreadRecord>> threads;
    std::deque<thread_id> ended;
    thread_id nextId = 1;

    std::shared_ptr<ThreadRecord> Find(thread_id id) const {
        auto found = threads.find(id);
        return found == threads.end() ? nullptr : found->second;
    }

    void MarkEnded(ThreadRecord& record) {
        record.state = ThreadState::kEnded;
        ended.push_back(record.id);
        if (ended.size() > kEndedRecordsKept) {
            threads.erase(ended.front());
            ended.pop_front();
        }
        condition.Broadcast();
    }
};

// Never destroyed: threads may still use it while the process exits.
ThreadTable& Table() {
    static ThreadTable* table = new ThreadTable;
    return *table;
}

// Copies as much of text as fits into size bytes, terminator included.
void CopyCut(char* into, size_t size, const char* text) {
    if (text == nullptr)
        text = "";
    const size_t length = strnlen(text, size - 1);
    memcpy(into, text, length);
    into[length] = '\0';
}

void CopyName(char* into, const char* name) {
    CopyCut(into, B_OS_NAME_LENGTH, name);
}

// Linux keeps 15 bytes of a thread's name; the full name stays in the table.
void SetSystemName(pthread_t handle, const char* name) {
    char systemName[16];
    CopyCut(systemName, sizeof(systemName), name);
    pthread_setname_np(handle, systemName);
}

thread_local thread_id tCurrentId = 0;

// Takes a thread that spawn_thread did not make out of the table when it ends.
struct ForeignThread {
    thread_id id = 0;
    ~ForeignThread() {
        if (id == 0)
            return;
        ThreadTable& table = Table();
        WaitLocker locker(table.condition);
        table.threads.erase(id);
    }
};
thread_local ForeignThread tForeignThread;

thread_id RegisterForeignThread() {
    auto record = std::make_shared<ThreadRecord>();
    record->handle = pthread_self();
    record->state = ThreadState::kRunning;
    char systemName[16] = {};
    pthread_getname_np(record->handle, systemName, sizeof(systemName));
    CopyName(record->name, systemName);
    ThreadTable& table = Table();
    WaitLocker locker(table.condition);
    record->id = table.nextId++;
    table.threads[record->id] = record;
    tForeignThread.id = record->id;
    return record->id;
}

// Marks the thread ended however its entry is left: by returning or by being unwound.
class EndOfThread {
public:
    explicit EndOfThread(ThreadRecord& record) : fRecord(record) {}
    void SetExitStatus(status_t status) { fStatus = status; }
    ~EndOfThread() {
        ThreadTable& table = Table();
        WaitLocker locker(table.condition);
        fRecord.exitStatus = fStatus;
        if (!fRecord.joinClaimed) {
            pthread_detach(pthread_self());
            fRecord.released = true;
        }
        table.MarkEnded(fRecord);
    }

private:
    ThreadRecord& fRecord;
    status_t fStatus = B_INTERRUPTED;
};

void* ThreadStart(void* argument) {
    std::shared_ptr<ThreadRecord> record = *static_cast<std::shared_ptr<ThreadRecord>*>(argument);
    delete static_cast<std::shared_ptr<ThreadRecord>*>(argument);
    EndOfThread end(*record);
    tCurrentId = record->id;

    ThreadTable& table = Table();
    {
        WaitLocker locker(table.condition);
        // Under the table's lock, as rename_thread may be changing the name.
        SetSystemName(pthread_self(), record->name);
        table.condition.WaitUntil([&] { return record->state != ThreadState::kSuspended; });
    }
    try {
        end.SetExitStatus(record->entry(record->data));
    } catch (...) {
        // Killed, so the exit status stays B_INTERRUPTED (an exception ends the program here).
        BPrivate::ForgetUnwoundFrames();
        throw;
    }
    return nullptr;
}

// Undoes a join claim whose pthread_join was cancelled, so that the thread is still released.
class JoinClaim {
public:
    explicit JoinClaim(ThreadRecord& record) : fRecord(record) {}
    void Done() { fDone = true; }
    ~JoinClaim() {
        ThreadTable& table = Table();
        WaitLocker locker(table.condition);
        if (fDone) {
            fRecord.released = true;
        } else {
            fRecord.joinClaimed = false;
            if (fRecord.state == ThreadState::kEnded) {
                pthread_detach(fRecord.handle);
                fRecord.released = true;
            }
        }
        table.condition.Broadcast();
    }

private:
    ThreadRecord& fRecord;
    bool fDone = false;
};

// Returns once the thread has ended and its pthread is released.
void WaitForEnd(ThreadRecord& record) {
    ThreadTable& table = Table();
    {
        WaitLocker locker(table.condition);
        if (record.joinClaimed || record.released) {
            table.condition.WaitUntil([&] { return record.released; });
            return;
        }
        record.joinClaimed = true;
    }
    JoinClaim claim(record);
    pthread_join(record.handle, nullptr);
    claim.Done();
}

} // namespace

thread_id spawn_thread(thread_func function, const char* name, int32 priority, void* data) {
    if (function == nullptr)
        return B_BAD_VALUE;
    auto record = std::make_shared<ThreadRecord>();
    record->spawned = true;
    CopyName(record->name, name);
    record->priority = priority;
    record->entry = function;
    record->data = data;

    ThreadTable& table = Table();
    {
        WaitLocker locker(table.condition);
        record->id = table.nextId++;
        table.threads[record->id] = record;
    }
    auto* argument = new std::shared_ptr<ThreadRecord>(record);
    if (pthread_create(&record->handle, nullptr, ThreadStart, argument) != 0) {
        delete argument;
        WaitLocker locker(table.condition);
        table.threads.erase(record->id);
        return B_NO_MEMORY;
    }
    return record->id;
}

status_t resume_thread(thread_id thread) {
    ThreadTable& table = Table();
    WaitLocker locker(table.condition);
    std::shared_ptr<ThreadRecord> record = table.Find(thread);
    if (record == nullptr || record->state == ThreadState::kEnded)
        return B_BAD_THREAD_ID;
    if (record->state == ThreadState::kSuspended) {
        record->state = ThreadState::kRunning;
        table.condition.Broadcast();
    }
    return B_OK;
}

status_t kill_thread(thread_id thread) {
    ThreadTable& table = Table();
    std::shared_ptr<ThreadRecord> record;
    {
        WaitLocker locker(table.condition);
        record = table.Find(thread);
        if (record == nullptr || record->state == ThreadState::kEnded)
            return B_BAD_THREAD_ID;
        if (!record->spawned)
            return B_NOT_ALLOWED;
        // While the thread has not ended it has not released its pthread, so the handle
        // is valid here.
        pthread_cancel(record->handle);
    }
    if (thread == find_thread(nullptr))
        pthread_testcancel();
    WaitForEnd(*record);
    return B_OK;
}

status_t wait_for_thread(thread_id thread, status_t* exitValue) {
    if (thread == find_thread(nullptr))
        return B_BAD_THREAD_ID;
    std::shared_ptr<ThreadRecord> record;
    ThreadTable& table = Table();
    {
        WaitLocker locker(table.condition);
        record = table.Find(thread);
        if (record == nullptr)
            return B_BAD_THREAD_ID;
        if (!record->spawned)
            return B_NOT_ALLOWED;
        // Waiting for a thread that was never started starts it, as waiting would never end.
        if (record->state == ThreadState::kSuspended) {
            record->state = ThreadState::kRunning;
            table.condition.Broadcast();
        }
    }
    WaitForEnd(*record);
    if (exitValue != nullptr) {
        WaitLocker locker(table.condition);
        *exitValue = record->exitStatus;
    }
    return B_OK;
}

status_t get_thread_info(thread_id thread, thread_info* info) {
    if (info == nullptr)
        return B_BAD_VALUE;
    ThreadTable& table = Table();
    WaitLocker locker(table.condition);
    std::shared_ptr<ThreadRecord> record = table.Find(thread);
    if (record == nullptr || record->state == ThreadState::kEnded)
        return B_BAD_THREAD_ID;
    info->thread = record->id;
    info->team = getpid();
    memcpy(info->name, record->name, sizeof(info->name));
    info->priority = record->priority;
    return B_OK;
}

thread_id find_thread(const char* name) {
    if (name == nullptr) {
        if (tCurrentId == 0)
            tCurrentId = RegisterForeignThread();
        return tCurrentId;
    }
    ThreadTable& table = Table();
    WaitLocker locker(table.condition);
    for (const auto& [id, record] : table.threads) {
        if (record->state != ThreadState::kEnded && strcmp(record->name, name) == 0)
            return id;
    }
    return B_NAME_NOT_FOUND;
}

status_t rename_thread(thread_id thread, const char* name) {
    if (name == nullptr)
        return B_BAD_VALUE;
    ThreadTable& table = Table();
    WaitLocker locker(table.condition);
    std::shared_ptr<ThreadRecord> record = table.Find(thread);
    if (record == nullptr || record->state == ThreadState::kEnded)
        return B_BAD_THREAD_ID;
    CopyName(record->name, name);
    SetSystemName(record->handle, record->name);
    return B_OK;
}
