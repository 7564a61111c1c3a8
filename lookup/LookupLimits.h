// Bounds on what one lookup may take in, so that a broken or hostile server cannot make the
// program use unbounded memory or time.
#pragma once

#include "SupportDefs.h"

// A reply is read until the server closes or falls silent; more than this many bytes received
// ends the lookup as a malformed reply without reading further. Real replies (a DICT answer,
// a page of definitions) are far smaller. A local dictionary's reply keeps to it too.
constexpr int32 kReplyLimit = 8 * 1024 * 1024;

// Items may overlap (an ITEM START without its ITEM END), so the definitions of one reply can
// add up to much more than the reply. Splitting keeps the definitions found until their total
// would pass this many bytes and ends the list there.
constexpr int64 kDefinitionsLimit = 4 * int64(kReplyLimit);

// A reply at least this long keeps the room made ready for the view's copy of its definition
// (see LookupHost::KeepShownRoom), and a definition at least this long is copied into it.
constexpr int32 kLargeReply = 1024 * 1024;

// A server (or proxy) that does not accept the connection within this time, over all of its
// addresses, is taken as unreachable: a full listen queue would otherwise hold a lookup for
// the kernel's two minutes of handshake retries.
constexpr int32 kConnectTimeoutMs = 15000;

// A web lookup, redirects included, ends as timed out after this long.
constexpr int32 kLookupTimeoutMs = 30000;
