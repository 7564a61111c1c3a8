// UpdateFolder: the private folder of a program run's update files. It is made afresh with
// mkdtemp, owner-only (0700), in $XDG_RUNTIME_DIR when that is set, else in /tmp, so that
// nobody else can plant, block or read a name in it.
//
// A file that must outlive its pass (an installer handed to the desktop's opener, which
// returns before the handler has read it; the upgrade file after a script or a refusal) is
// kept until the next pass begins or the folder ends. When the folder ends, it is removed with
// everything in it.
#pragma once

#include <mutex>
#include <vector>

#include "String.h"

class UpdateFolder {
public:
    // The folder is made inside base; null for $XDG_RUNTIME_DIR or /tmp.
    explicit UpdateFolder(const char* base = nullptr);
    ~UpdateFolder();
    UpdateFolder(const UpdateFolder&) = delete;
    UpdateFolder& operator=(const UpdateFolder&) = delete;

    // The folder, made at the first call; empty when it cannot be made.
    BString Path();
    // Keeps the file at path until the next pass begins or the folder ends.
    void Keep(const BString& path);
    // A pass begins: what earlier passes kept is removed.
    void RemoveKept();

    // The running program's folder, removed when the program ends.
    static UpdateFolder& ForProgram();

private:
    std::mutex fLock;
    BString fBase;
    BString fPath;
    std::vector<BString> fKept;
};
