/*
 * Stores a message's data as a list of named fields, each with one type code and one or more
 * values held in a variant. The typed Add, Find and Replace methods are thin wrappers: each pairs
 * a type code with a C++ type and hands over to a template that does the lookup and the checks.
 * The pairing must agree across the wrappers of one type, since reading picks the variant's
 * alternative on the strength of the type code alone. Copying a message copies its fields and
 * nested messages in full, so two messages never share a field.
 */
#include "Message.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <variant>

namespace {

// A message held in a field: copied whole with the message that holds it.
class NestedMessage {
public:
    explicit NestedMessage(const BMessage& message) : fMessage(new BMessage(message)) {}
    // Only copy operations are declared, so there is no move: std::move on a nested value still
    // copies the message, and fMessage is never null.
    NestedMessage(const NestedMessage& other) : NestedMessage(*other.fMessage) {}
    NestedMessage& operator=(const NestedMessage& other) {
        *fMessage = *other.fMessage;
        return *this;
    }
    const BMessage& Message() const { return *fMessage; }

private:
    std::unique_ptr<BMessage> fMessage;
};

using Value = std::variant<int8, int32, int64, bool, float, BString, const void*, BPoint, BRect,
                           NestedMessage>;

// Writes the four bytes as characters, highest first: 0x61626364 comes out as 'abcd'. Bytes that
// are not printable are written as they are.
void PrintCode(uint32 code) {
    printf("'%c%c%c%c'", static_cast<char>(code >> 24), static_cast<char>(code >> 16),
           static_cast<char>(code >> 8), static_cast<char>(code));
}

// The last branch is left for a nested message, of which only the what code is shown, in decimal,
// and not its fields. A type added to Value needs its own branch before that one.
void PrintValue(const Value& value) {
    std::visit(
        [](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The cast makes an int8 print as a number: 65 gives 65, not the letter A.
            if constexpr (std::is_same_v<T, int8> || std::is_same_v<T, int32>)
                printf("%" PRId32, static_cast<int32>(v));
            else if constexpr (std::is_same_v<T, int64>)
                printf("%" PRId64, v);
            else if constexpr (std::is_same_v<T, bool>)
                printf("%s", v ? "true" : "false");
            else if constexpr (std::is_same_v<T, float>)
                printf("%.4f", v);
            else if constexpr (std::is_same_v<T, BString>)
                printf("\"%s\"", v.String());
            else if constexpr (std::is_same_v<T, const void*>)
                printf("%p", v);
            else if constexpr (std::is_same_v<T, BPoint>)
                printf("BPoint(%.1f, %.1f)", v.x, v.y);
            else if constexpr (std::is_same_v<T, BRect>)
                printf("BRect(%.1f, %.1f, %.1f, %.1f)", v.left, v.top, v.right, v.bottom);
            else
                printf("BMessage(%" PRIu32 ")", v.Message().what);
        },
        value);
}

} // namespace

// A field is created only by AddValue, which then gives it a first value, and values are never
// taken out singly. ReplaceValue relies on this when it writes index 0 without a size check.
struct BMessage::Field {
    std::string name;
    type_code type;
    std::vector<Value> values;
};

BMessage::BMessage() = default;

BMessage::BMessage(uint32 what) : what(what) {}

// A pointer value is copied as an address only, so both messages then refer to the same object.
BMessage::BMessage(const BMessage& other) : what(other.what) {
    for (const auto& field : other.fFields)
        fFields.push_back(std::make_unique<Field>(*field));
}

BMessage& BMessage::operator=(const BMessage& other) {
    if (this != &other) {
        // The copy is finished before the old fields go. So other may be a message nested inside
        // this one, and if copying throws, this message is unchanged.
        BMessage copy(other);
        what = copy.what;
        fFields.swap(copy.fFields);
    }
    return *this;
}

// Defined here because destroying fFields needs the complete Field, which the header only
// declares.
BMessage::~BMessage() = default;

// Linear search by exact name. AddValue looks here before it creates a field, so names are unique
// and the first match is the only one.
const BMessage::Field* BMessage::FindField(const char* name) const {
    if (name == nullptr)
        return nullptr;
    for (const auto& field : fFields) {
        if (field->name == name)
            return field.get();
    }
    return nullptr;
}

// Appends to the field, creating it on first use. Adding int32 5 and then 7 under one name gives
// index 0 = 5 and index 1 = 7; adding a bool under that name then fails with B_BAD_TYPE and
// changes nothing.
template <typename T> status_t BMessage::AddValue(const char* name, type_code type, T value) {
    if (name == nullptr)
        return B_BAD_VALUE;
    Field* field = const_cast<Field*>(FindField(name));
    if (field == nullptr) {
        fFields.push_back(std::make_unique<Field>(Field{name, type, {}}));
        field = fFields.back().get();
    } else if (field->type != type) {
        return B_BAD_TYPE;
    }
    field->values.emplace_back(std::move(value));
    return B_OK;
}

// Writes index 0 only and keeps later values: a field holding 5 and 7, replaced with 9, holds 9
// and 7. A field's type cannot be changed this way. A null name ends up in AddValue, which rejects
// it.
template <typename T> status_t BMessage::ReplaceValue(const char* name, type_code type, T value) {
    Field* field = const_cast<Field*>(FindField(name));
    if (field == nullptr)
        return AddValue(name, type, std::move(value));
    if (field->type != type)
        return B_BAD_TYPE;
    field->values[0] = std::move(value);
    return B_OK;
}

// The result points into the message, so it must not be kept across a change to the field.
template <typename T>
const T* BMessage::FindValue(const char* name, type_code type, int32 index,
                             status_t* status) const {
    const Field* field = FindField(name);
    if (field == nullptr)
        *status = name == nullptr ? B_BAD_VALUE : B_NAME_NOT_FOUND;
    else if (field->type != type)
        *status = B_BAD_TYPE;
    else if (index < 0 || index >= static_cast<int32>(field->values.size()))
        *status = B_BAD_INDEX;
    else
        *status = B_OK;
    // std::get throws if the variant holds another type, so T must be what the Add method for this
    // type code stores.
    return *status == B_OK ? &std::get<T>(field->values[index]) : nullptr;
}

// With a null value pointer this only reports the status. Otherwise *value is written on failure
// too, so what the caller had there before is lost.
template <typename T>
status_t BMessage::CopyValue(const char* name, type_code type, int32 index, T* value) const {
    status_t status;
    const T* found = FindValue<T>(name, type, index, &status);
    if (value != nullptr)
        *value = found != nullptr ? *found : T{};
    return status;
}

status_t BMessage::AddInt8(const char* name, int8 value) {
    return AddValue(name, B_INT8_TYPE, value);
}

status_t BMessage::AddInt32(const char* name, int32 value) {
    return AddValue(name, B_INT32_TYPE, value);
}

status_t BMessage::AddInt64(const char* name, int64 value) {
    return AddValue(name, B_INT64_TYPE, value);
}

status_t BMessage::AddBool(const char* name, bool value) {
    return AddValue(name, B_BOOL_TYPE, value);
}

status_t BMessage::AddFloat(const char* name, float value) {
    return AddValue(name, B_FLOAT_TYPE, value);
}

status_t BMessage::AddString(const char* name, const char* value) {
    return AddValue(name, B_STRING_TYPE, BString(value));
}

status_t BMessage::AddString(const char* name, const BString& value) {
    return AddValue(name, B_STRING_TYPE, value);
}

// Only the address is stored: the message neither copies nor deletes the object.
status_t BMessage::AddPointer(const char* name, const void* value) {
    return AddValue(name, B_POINTER_TYPE, value);
}

status_t BMessage::AddPoint(const char* name, BPoint value) {
    return AddValue(name, B_POINT_TYPE, value);
}

status_t BMessage::AddRect(const char* name, BRect value) {
    return AddValue(name, B_RECT_TYPE, value);
}

// The copy is made before the field is added, so value may be this very message, and the caller
// may change or delete it afterwards.
status_t BMessage::AddMessage(const char* name, const BMessage* value) {
    if (value == nullptr)
        return B_BAD_VALUE;
    return AddValue(name, B_MESSAGE_TYPE, NestedMessage(*value));
}

status_t BMessage::FindInt8(const char* name, int8* value) const {
    return FindInt8(name, 0, value);
}

status_t BMessage::FindInt8(const char* name, int32 index, int8* value) const {
    return CopyValue(name, B_INT8_TYPE, index, value);
}

status_t BMessage::FindInt32(const char* name, int32* value) const {
    return FindInt32(name, 0, value);
}

status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const {
    return CopyValue(name, B_INT32_TYPE, index, value);
}

// Reads index 0 only, as do the other Find methods without an index.
status_t BMessage::FindInt64(const char* name, int64* value) const {
    return CopyValue(name, B_INT64_TYPE, 0, value);
}

status_t BMessage::FindBool(const char* name, bool* value) const {
    return CopyValue(name, B_BOOL_TYPE, 0, value);
}

status_t BMessage::FindFloat(const char* name, float* value) const {
    return CopyValue(name, B_FLOAT_TYPE, 0, value);
}

status_t BMessage::FindString(const char* name, const char** value) const {
    return FindString(name, 0, value);
}

// Hands out a pointer into the stored BString, not a copy; on failure it points to a constant
// empty text.
status_t BMessage::FindString(const char* name, int32 index, const char** value) const {
    status_t status;
    const BString* found = FindValue<BString>(name, B_STRING_TYPE, index, &status);
    if (value != nullptr)
        *value = found != nullptr ? found->String() : "";
    return status;
}

status_t BMessage::FindString(const char* name, BString* value) const {
    return CopyValue(name, B_STRING_TYPE, 0, value);
}

// Values are stored as const void*, so the const is cast away here; the caller must know whether
// the object may be written to.
status_t BMessage::FindPointer(const char* name, void** value) const {
    status_t status;
    const void* const* found = FindValue<const void*>(name, B_POINTER_TYPE, 0, &status);
    if (value != nullptr)
        *value = found != nullptr ? const_cast<void*>(*found) : nullptr;
    return status;
}

status_t BMessage::FindPoint(const char* name, BPoint* value) const {
    return CopyValue(name, B_POINT_TYPE, 0, value);
}

status_t BMessage::FindRect(const char* name, BRect* value) const {
    return CopyValue(name, B_RECT_TYPE, 0, value);
}

// On failure *value becomes an empty message with what 0, losing its earlier fields.
status_t BMessage::FindMessage(const char* name, BMessage* value) const {
    status_t status;
    const NestedMessage* found = FindValue<NestedMessage>(name, B_MESSAGE_TYPE, 0, &status);
    if (value != nullptr)
        *value = found != nullptr ? found->Message() : BMessage();
    return status;
}

status_t BMessage::ReplaceInt8(const char* name, int8 value) {
    return ReplaceValue(name, B_INT8_TYPE, value);
}

status_t BMessage::ReplaceInt32(const char* name, int32 value) {
    return ReplaceValue(name, B_INT32_TYPE, value);
}

status_t BMessage::ReplaceInt64(const char* name, int64 value) {
    return ReplaceValue(name, B_INT64_TYPE, value);
}

status_t BMessage::ReplaceBool(const char* name, bool value) {
    return ReplaceValue(name, B_BOOL_TYPE, value);
}

status_t BMessage::ReplaceFloat(const char* name, float value) {
    return ReplaceValue(name, B_FLOAT_TYPE, value);
}

status_t BMessage::ReplaceString(const char* name, const char* value) {
    return ReplaceValue(name, B_STRING_TYPE, BString(value));
}

status_t BMessage::ReplacePointer(const char* name, const void* value) {
    return ReplaceValue(name, B_POINTER_TYPE, value);
}

status_t BMessage::ReplacePoint(const char* name, BPoint value) {
    return ReplaceValue(name, B_POINT_TYPE, value);
}

status_t BMessage::ReplaceRect(const char* name, BRect value) {
    return ReplaceValue(name, B_RECT_TYPE, value);
}

// The default is returned for a field of another type as well as for a missing one.
int8 BMessage::GetInt8(const char* name, int8 defaultValue) const {
    int8 value;
    return FindInt8(name, &value) == B_OK ? value : defaultValue;
}

int32 BMessage::GetInt32(const char* name, int32 defaultValue) const {
    int32 value;
    return FindInt32(name, &value) == B_OK ? value : defaultValue;
}

bool BMessage::GetBool(const char* name, bool defaultValue) const {
    bool value;
    return FindBool(name, &value) == B_OK ? value : defaultValue;
}

// The result is either the message's own text or defaultValue itself, so the caller must not free
// it as a copy.
const char* BMessage::GetString(const char* name, const char* defaultValue) const {
    const char* value;
    return FindString(name, &value) == B_OK ? value : defaultValue;
}

bool BMessage::HasField(const char* name) const {
    return FindField(name) != nullptr;
}

status_t BMessage::RemoveName(const char* name) {
    const Field* field = FindField(name);
    if (field == nullptr)
        return name == nullptr ? B_BAD_VALUE : B_NAME_NOT_FOUND;
    // Matches by address, since the field is already found. It is destroyed here with all its
    // values, so the field pointer must not be used after this.
    std::erase_if(fFields, [&](const auto& candidate) { return candidate.get() == field; });
    return B_OK;
}

// Keeps the what code; only the fields go.
status_t BMessage::MakeEmpty() {
    fFields.clear();
    return B_OK;
}

// A message with just a what code counts as empty.
bool BMessage::IsEmpty() const {
    return fFields.empty();
}

// Counts names, not values: an int32 field with three values adds one.
int32 BMessage::CountNames(type_code type) const {
    int32 count = 0;
    for (const auto& field : fFields) {
        if (type == B_ANY_TYPE || field->type == type)
            count++;
    }
    return count;
}

// Either output may be null. On failure neither is written, unlike with the Find methods.
status_t BMessage::GetInfo(const char* name, type_code* type, int32* count) const {
    const Field* field = FindField(name);
    if (field == nullptr)
        return name == nullptr ? B_BAD_VALUE : B_NAME_NOT_FOUND;
    if (type != nullptr)
        *type = field->type;
    if (count != nullptr)
        *count = static_cast<int32>(field->values.size());
    return B_OK;
}

// Prints one line per field, in the order the fields were added, with its values on the same line.
void BMessage::PrintToStream() const {
    printf("BMessage(");
    PrintCode(what);
    printf(") {\n");
    for (const auto& field : fFields) {
        printf("        %s, type = ", field->name.c_str());
        PrintCode(field->type);
        printf(", count = %zu:", field->values.size());
        for (const Value& value : field->values) {
            printf(" ");
            PrintValue(value);
        }
        printf("\n");
    }
    printf("}\n");
}
