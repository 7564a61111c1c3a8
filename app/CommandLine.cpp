/*
 * Turns the program's arguments into one CommandLine, an action with its text, and holds the usage
 * text. One pass notes the flags and joins the words; the action is chosen only afterwards, so the
 * order of the known options does not matter. An unknown option ends the pass at once, even after
 * --help.
 */
#include "app/CommandLine.h"

#include <string_view>

namespace {

CommandLine Error(const std::string& message) {
    return {CommandLine::kError, "verbarium: " + message};
}

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    bool help = false, version = false, selection = false, optionsEnded = false;
    std::string words;
    for (int index = 1; index < argc; index++) {
        const std::string_view argument = argv[index];
        // A lone "-" and an empty argument count as words; the size test also keeps argument[0]
        // from being read in an empty one.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            // "foot" and "race" become "foot race", with no blank in front.
            words += words.empty() ? "" : " ";
            words += argument;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--selection") {
            selection = true;
        } else {
            return Error("unknown option '" + std::string(argument) + "'");
        }
    }
    // Help wins over version, and both win over a lookup, even over --selection with words.
    if (help)
        return {CommandLine::kHelp, ""};
    if (version)
        return {CommandLine::kVersion, ""};
    if (selection && !words.empty())
        return Error("--selection takes no word");
    if (selection)
        return {CommandLine::kLookUpSelection, ""};
    if (!words.empty())
        return {CommandLine::kLookUpWord, words};
    return {};
}

const char* CommandLineUsage() {
    return "Usage: verbarium [WORD...]\n"
           "       verbarium --selection\n"
           "Looks WORD up with the current source, in the open Verbarium window or a new one.\n"
           "\n"
           "  --selection  look up the text selected on the desktop (the primary selection)\n"
           "  --help       show this help and end\n"
           "  --version    show the version and end\n";
}
