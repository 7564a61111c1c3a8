#include <gtest/gtest.h>

#include "String.h"

TEST(BStringSmoke, Builds) {
    EXPECT_STREQ(BString().String(), "");
}
