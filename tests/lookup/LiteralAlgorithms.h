// The three text algorithms of a lookup written the obvious way, step by step on BString:
// slow on long texts (quadratic), but easy to check by reading. The engine's fast versions
// must give exactly what these give.
#pragma once

#include "String.h"
#include "SupportDefs.h"

class LookupHost;

void LiteralConvertLinks(BString& text, const BString& linkStart, const BString& linkEnd);
void LiteralStripHtml(BString& text);
int32 LiteralSplitDefinitions(LookupHost& host, BString reply);
