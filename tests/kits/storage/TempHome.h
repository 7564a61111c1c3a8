// A test fixture that gives each case its own temporary HOME (and no XDG_CONFIG_HOME), removed
// with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class TempHomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = std::filesystem::temp_directory_path() / "verbarium-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home = pattern;
        savedHome = Get("HOME");
        savedConfig = Get("XDG_CONFIG_HOME");
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }

    void TearDown() override {
        Restore("HOME", savedHome);
        Restore("XDG_CONFIG_HOME", savedConfig);
        if (!home.empty())
            std::filesystem::remove_all(home);
    }

    // A path inside the temporary home.
    std::string InHome(const std::string& name) const { return home + "/" + name; }

    std::string home;

private:
    static std::optional<std::string> Get(const char* name) {
        const char* value = getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    std::optional<std::string> savedHome;
    std::optional<std::string> savedConfig;
};
