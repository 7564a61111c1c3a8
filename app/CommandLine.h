// The command line: "verbarium [WORD...]" looks the words up (as one text, blanks between)
// with the current source, "verbarium --selection" the text selected on the desktop;
// "--help" and "--version" answer and end. "--" ends the options.
#pragma once

#include <string>

struct CommandLine {
    enum Action { kRun, kLookUpWord, kLookUpSelection, kHelp, kVersion, kError };
    Action action = kRun;
    // kLookUpWord: what to look up. kError: the one-line message.
    std::string text;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The usage, in lines that end with a line feed.
const char* CommandLineUsage();
