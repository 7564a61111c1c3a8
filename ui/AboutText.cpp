/*
 * Builds the About text afresh on each call, taking the version from APP_VERSION so that the
 * number shown follows that constant, and returns the string by value.
 */
#include "ui/AboutText.h"

#include "app/Constants.h"

BString AboutText() {
    BString text("Verbarium v");
    text << APP_VERSION << "\n\n";
    text << "Written by the Verbarium developers; suggestions are welcome at "
            "verbarium@example.org.\n\n";
    text << "Read the 'readme' file, for more information. Not alot\tto say here.\n\n";
    text << "Updates are fetched by \"Swapling\", by the Swapling authors:\n"
            "    https://swapling.example.org/\n";
    text << "Modified \"Swapling\" source code included in distribution.\n";
    return text;
}
