// A test fixture that gives each case its own TestHome.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TestHome.h"

class TempHomeTest : public ::testing::Test {
protected:
    // A path inside the temporary home.
    std::string InHome(const std::string& name) const { return testHome.File(name); }

    TestHome testHome;
    const std::string home = testHome.Path();
};
