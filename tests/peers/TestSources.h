// Lookup sources for the test servers, set into a MemoryHost: a DICT source (dictd or a fault
// server speaking like it) and a web source (the dictionary web server of the lookup tests).
#pragma once

#include <string>

#include "MemoryHost.h"

// DICT markers: LIST START "150 ", LIST END "\n250 ", ITEM START "151 ", ITEM END "\r\n.\r",
// NO RESULTS "552 "; the request asks database for "$word" and quits.
void SetDictSource(MemoryHost& host, int port, const std::string& database);

// Definitions in an ordered list, links as anchors, "No entry found for $word" when there are
// none; open is the whole request.
void SetWebSource(MemoryHost& host, int port, const std::string& open);
