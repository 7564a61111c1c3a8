// The command line: what each form asks for, and the errors that end with status 2.
#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"

namespace {

// The list is taken by value, so putting the program name in front as argv[0] leaves the case's
// own list alone. {"ice", "cream"} goes in as three arguments. No null pointer closes the array,
// so the count marks its end.
CommandLine Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "verbarium");
    return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLineTest, FormsAndErrors) {
    // Order matters in some forms: --help after a word still wins, but an unknown option after
    // --help is an error. Behind "--", even "--help" is a word to look up.
    const struct {
        std::vector<const char*> arguments;
        CommandLine::Action action;
        const char* text;
    } cases[] = {
        {{}, CommandLine::kRun, ""},
        {{"house"}, CommandLine::kLookUpWord, "house"},
        {{"ice", "cream"}, CommandLine::kLookUpWord, "ice cream"},
        {{"--", "--help"}, CommandLine::kLookUpWord, "--help"},
        {{"-"}, CommandLine::kLookUpWord, "-"},
        {{"--selection"}, CommandLine::kLookUpSelection, ""},
        {{"--help"}, CommandLine::kHelp, ""},
        {{"-h"}, CommandLine::kHelp, ""},
        {{"house", "--help"}, CommandLine::kHelp, ""},
        {{"--version"}, CommandLine::kVersion, ""},
        {{"--colour"}, CommandLine::kError, "verbarium: unknown option '--colour'"},
        {{"--help", "-x"}, CommandLine::kError, "verbarium: unknown option '-x'"},
        {{"--selection", "house"}, CommandLine::kError, "verbarium: --selection takes no word"},
    };
    for (const auto& test : cases) {
        const CommandLine line = Parse(test.arguments);
        // An empty list has no first element to name in a failure message.
        const std::string shown = test.arguments.empty() ? "(none)" : test.arguments[0];
        EXPECT_EQ(line.action, test.action) << shown;
        EXPECT_EQ(line.text, test.text) << shown;
    }
}

} // namespace
