// BMessage: a `what` code and typed, named fields. A field may hold several values of one
// type (index 0 first). Find of a missing field sets the value to 0 (the empty text for
// strings) and returns B_NAME_NOT_FOUND; Replace of a missing field adds it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Point.h"
#include "Rect.h"
#include "String.h"
#include "SupportDefs.h"

class BHandler;
class BLooper;

class BMessage {
public:
    uint32 what = 0;

    BMessage();
    explicit BMessage(uint32 what);
    BMessage(const BMessage& other);
    BMessage& operator=(const BMessage& other);
    virtual ~BMessage();

    status_t AddInt8(const char* name, int8 value);
    status_t AddInt32(const char* name, int32 value);
    status_t AddInt64(const char* name, int64 value);
    status_t AddBool(const char* name, bool value);
    status_t AddFloat(const char* name, float value);
    status_t AddString(const char* name, const char* value);
    status_t AddString(const char* name, const BString& value);
    status_t AddPointer(const char* name, const void* value);
    status_t AddPoint(const char* name, BPoint value);
    status_t AddRect(const char* name, BRect value);
    status_t AddMessage(const char* name, const BMessage* value);

    status_t FindInt8(const char* name, int8* value) const;
    status_t FindInt8(const char* name, int32 index, int8* value) const;
    status_t FindInt32(const char* name, int32* value) const;
    status_t FindInt32(const char* name, int32 index, int32* value) const;
    status_t FindInt64(const char* name, int64* value) const;
    status_t FindBool(const char* name, bool* value) const;
    status_t FindFloat(const char* name, float* value) const;
    // The pointer stays valid as long as the message and its field are unchanged.
    status_t FindString(const char* name, const char** value) const;
    status_t FindString(const char* name, int32 index, const char** value) const;
    status_t FindString(const char* name, BString* value) const;
    status_t FindPointer(const char* name, void** value) const;
    status_t FindPoint(const char* name, BPoint* value) const;
    status_t FindRect(const char* name, BRect* value) const;
    status_t FindMessage(const char* name, BMessage* value) const;

    status_t ReplaceInt8(const char* name, int8 value);
    status_t ReplaceInt32(const char* name, int32 value);
    status_t ReplaceInt64(const char* name, int64 value);
    status_t ReplaceBool(const char* name, bool value);
    status_t ReplaceFloat(const char* name, float value);
    status_t ReplaceString(const char* name, const char* value);
    status_t ReplacePointer(const char* name, const void* value);
    status_t ReplacePoint(const char* name, BPoint value);
    status_t ReplaceRect(const char* name, BRect value);

    // Convenience readers with a default for a missing field.
    int8 GetInt8(const char* name, int8 defaultValue) const;
    int32 GetInt32(const char* name, int32 defaultValue) const;
    bool GetBool(const char* name, bool defaultValue) const;
    const char* GetString(const char* name, const char* defaultValue) const;

    bool HasField(const char* name) const;
    status_t RemoveName(const char* name);
    status_t MakeEmpty();
    bool IsEmpty() const;
    int32 CountNames(type_code type) const;
    status_t GetInfo(const char* name, type_code* type, int32* count) const;

    // Set by the looper that delivers the message.
    bool WasDropped() const { return false; }
    bool IsSourceRemote() const { return false; }

    void PrintToStream() const;

private:
    struct Field;
    const Field* FindField(const char* name) const;
    template <typename T> status_t AddValue(const char* name, type_code type, T value);
    template <typename T> status_t ReplaceValue(const char* name, type_code type, T value);
    // The stored value, or null with *status telling why not.
    template <typename T>
    const T* FindValue(const char* name, type_code type, int32 index, status_t* status) const;
    // Copies the stored value out, or the type's empty value when there is none.
    template <typename T>
    status_t CopyValue(const char* name, type_code type, int32 index, T* value) const;

    std::vector<std::unique_ptr<Field>> fFields;
};
