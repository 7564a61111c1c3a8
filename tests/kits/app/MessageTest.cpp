/*
 * Stores, finds, replaces and removes message fields and checks both the status codes and the
 * values handed back. The simple types share one generic check, CheckField, which is fed a
 * FieldCase for each type; strings, pointers, mixed types and nested messages have tests of their
 * own. One rule runs through them: a find for a missing field still writes its output, giving it
 * the type's empty value.
 */
#include <gtest/gtest.h>

#include "Message.h"

namespace {

// One type's Add, Find and Replace, with two values and the value a missing field reads as.
template <typename T> struct FieldCase {
    const char* label;
    type_code type;
    // Pointers to members let CheckField call each type's own methods. The signature also picks
    // the overload, such as the FindInt32 without an index.
    status_t (BMessage::*add)(const char*, T);
    status_t (BMessage::*find)(const char*, T*) const;
    status_t (BMessage::*replace)(const char*, T);
    // first and second have to differ, or the check after the replace would pass even if nothing
    // had been replaced.
    T first;
    T second;
    T missing;
};

template <typename T> void CheckField(const FieldCase<T>& field) {
    SCOPED_TRACE(field.label);
    BMessage message('test');
    // Starts at second so that the reset can show: for int8 the 7 must become 0.
    T value = field.second;
    EXPECT_EQ((message.*field.find)("field", &value), B_NAME_NOT_FOUND);
    EXPECT_EQ(value, field.missing);

    ASSERT_EQ((message.*field.add)("field", field.first), B_OK);
    ASSERT_EQ((message.*field.find)("field", &value), B_OK);
    EXPECT_EQ(value, field.first);
    type_code type = 0;
    int32 count = 0;
    ASSERT_EQ(message.GetInfo("field", &type, &count), B_OK);
    EXPECT_EQ(type, field.type);
    EXPECT_EQ(count, 1);

    ASSERT_EQ((message.*field.replace)("field", field.second), B_OK);
    ASSERT_EQ((message.*field.find)("field", &value), B_OK);
    EXPECT_EQ(value, field.second);
    // Still one value: a replace must not add another beside the old one.
    message.GetInfo("field", &type, &count);
    EXPECT_EQ(count, 1);

    // Replacing a missing field adds it.
    ASSERT_EQ((message.*field.replace)("added", field.first), B_OK);
    ASSERT_EQ((message.*field.find)("added", &value), B_OK);
    EXPECT_EQ(value, field.first);
}

TEST(MessageTest, EachTypeAddsFindsReplacesAndReadsMissingAsEmpty) {
    // The type is spelled out because it cannot be deduced from a braced list.
    CheckField<int8>({"int8", B_INT8_TYPE, &BMessage::AddInt8, &BMessage::FindInt8,
                      &BMessage::ReplaceInt8, -5, 7, 0});
    CheckField<int32>({"int32", B_INT32_TYPE, &BMessage::AddInt32, &BMessage::FindInt32,
                       &BMessage::ReplaceInt32, 216, -1, 0});
    // 1 shifted left by 40 does not fit in 32 bits, so a value cut down to int32 would show.
    CheckField<int64>({"int64", B_INT64_TYPE, &BMessage::AddInt64, &BMessage::FindInt64,
                       &BMessage::ReplaceInt64, 1LL << 40, -2, 0});
    CheckField<bool>({"bool", B_BOOL_TYPE, &BMessage::AddBool, &BMessage::FindBool,
                      &BMessage::ReplaceBool, true, false, false});
    // Both fractions are exact in binary, so they can be compared for plain equality.
    CheckField<float>({"float", B_FLOAT_TYPE, &BMessage::AddFloat, &BMessage::FindFloat,
                       &BMessage::ReplaceFloat, 1.5f, -0.25f, 0.0f});
    CheckField<BPoint>({"point", B_POINT_TYPE, &BMessage::AddPoint, &BMessage::FindPoint,
                        &BMessage::ReplacePoint, BPoint(3, 4), BPoint(-1, 9), BPoint()});
    CheckField<BRect>({"rect", B_RECT_TYPE, &BMessage::AddRect, &BMessage::FindRect,
                       &BMessage::ReplaceRect, BRect(1, 2, 3, 4), BRect(5, 6, 7, 8), BRect()});
}

TEST(MessageTest, StringsAndPointers) {
    BMessage message;
    const char* text = "unchanged";
    EXPECT_EQ(message.FindString("word", &text), B_NAME_NOT_FOUND);
    // The pointer is set to an empty string, not to null, so callers can read it without checking
    // the status.
    EXPECT_STREQ(text, "");
    BString string("unchanged");
    EXPECT_EQ(message.FindString("word", &string), B_NAME_NOT_FOUND);
    EXPECT_EQ(string, "");

    message.AddString("word", "first");
    message.AddString("word", BString("second"));
    // Values added under one name are counted from 0, so index 1 is the second.
    ASSERT_EQ(message.FindString("word", 1, &text), B_OK);
    EXPECT_STREQ(text, "second");
    // Changes the value at index 0, which is the one a find without an index reads.
    message.ReplaceString("word", "again");
    ASSERT_EQ(message.FindString("word", &string), B_OK);
    EXPECT_EQ(string, "again");
    // The name exists but its two values have the indices 0 and 1, so the error is about the index
    // and not the name.
    EXPECT_EQ(message.FindString("word", 2, &text), B_BAD_INDEX);
    EXPECT_STREQ(message.GetString("word", "default"), "again");
    EXPECT_STREQ(message.GetString("none", "default"), "default");

    int target = 0;
    void* pointer = &target;
    EXPECT_EQ(message.FindPointer("window", &pointer), B_NAME_NOT_FOUND);
    EXPECT_EQ(pointer, nullptr);
    message.AddPointer("window", &target);
    ASSERT_EQ(message.FindPointer("window", &pointer), B_OK);
    EXPECT_EQ(pointer, &target);
    // Null is stored like another pointer. The output still holds &target at this point, so
    // reading null shows that the replacement was found.
    message.ReplacePointer("window", nullptr);
    message.FindPointer("window", &pointer);
    EXPECT_EQ(pointer, nullptr);
}

TEST(MessageTest, FieldsKeepTheirTypeAndIndex) {
    BMessage message;
    message.AddInt32("value", 1);
    message.AddInt32("value", 2);
    // The first value added fixes the field's type; later ones must match it.
    EXPECT_EQ(message.AddString("value", "text"), B_BAD_TYPE);
    int8 small = 9;
    EXPECT_EQ(message.FindInt8("value", &small), B_BAD_TYPE);
    EXPECT_EQ(small, 0);
    int32 value = 0;
    ASSERT_EQ(message.FindInt32("value", 1, &value), B_OK);
    EXPECT_EQ(value, 2);
    // The second argument is only a default: the field exists, so its value at index 0 is returned
    // and not 5.
    EXPECT_EQ(message.GetInt32("value", 5), 1);
    EXPECT_EQ(message.GetInt32("none", 5), 5);
    EXPECT_EQ(message.AddInt32(nullptr, 1), B_BAD_VALUE);

    EXPECT_TRUE(message.HasField("value"));
    // Counts names and not values: the two integers share one name.
    EXPECT_EQ(message.CountNames(B_ANY_TYPE), 1);
    EXPECT_EQ(message.RemoveName("value"), B_OK);
    EXPECT_FALSE(message.HasField("value"));
    EXPECT_EQ(message.RemoveName("value"), B_NAME_NOT_FOUND);
    EXPECT_TRUE(message.IsEmpty());
}

TEST(MessageTest, CopiesAreDeep) {
    BMessage inner('innr');
    inner.AddString("word", "inner");
    BMessage original('term');
    original.AddString("word", "lookup");
    original.AddMessage("inner", &inner);

    BMessage copy(original);
    BMessage assigned;
    assigned = original;
    // The original is changed and then emptied after copying, so a copy that shared its storage
    // would fail the checks in the loop below.
    original.ReplaceString("word", "changed");
    original.MakeEmpty();

    for (const BMessage* message : {&copy, &assigned}) {
        EXPECT_EQ(message->what, static_cast<uint32>('term'));
        EXPECT_STREQ(message->GetString("word", ""), "lookup");
        BMessage found;
        ASSERT_EQ(message->FindMessage("inner", &found), B_OK);
        EXPECT_EQ(found.what, static_cast<uint32>('innr'));
        EXPECT_STREQ(found.GetString("word", ""), "inner");
    }
    BMessage missing('full');
    EXPECT_EQ(copy.FindMessage("none", &missing), B_NAME_NOT_FOUND);
    // The output message is reset as a whole, its what included: 'full' becomes 0.
    EXPECT_EQ(missing.what, 0u);
}

} // namespace
