// The status and error texts that every kind of lookup shows alike.
#pragma once

inline constexpr char kTextRequestSent[] = "Request Sent";
inline constexpr char kTextReceiving[] = "Receiving response";
inline constexpr char kTextNoMatches[] = "No matches found";
inline constexpr char kTextMalformed[] = "Malformed Reply";
