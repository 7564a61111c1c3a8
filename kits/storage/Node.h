// BNode: an open file system node. Unset closes it.
#pragma once

#include "Statable.h"
#include "String.h"

class BNode : public BStatable {
public:
    BNode() = default;
    ~BNode() override;
    // A copy would hold the same descriptor, and both destructors would close it.
    BNode(const BNode&) = delete;
    BNode& operator=(const BNode&) = delete;

    status_t InitCheck() const { return fStatus; }
    // Not virtual: a derived class resets its own fields, as BFile::SetTo does with fMode.
    void Unset();

    status_t GetSize(off_t* size) const override;
    status_t GetPermissions(mode_t* permissions) const override;
    status_t SetPermissions(mode_t permissions) override;
    bool IsFile() const override;
    bool IsDirectory() const override;

    // Typed attributes (see fs_write_attr).
    ssize_t WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
                      size_t length);
    ssize_t ReadAttr(const char* name, type_code type, off_t offset, void* buffer,
                     size_t length) const;

    // The descriptor, -1 when unset.
    int FD() const { return fFd; }

protected:
    // Starts at -1 because 0 is a valid descriptor. A derived class that stores one here hands its
    // closing to Unset.
    int fFd = -1;
    status_t fStatus = B_NO_INIT;
};
