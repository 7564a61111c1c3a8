// Reading a store's file into one text, shared by the two file-backed stores.
#pragma once

#include <sys/types.h>

#include "File.h"
#include "String.h"

// Reads size bytes from file into text, which then holds the bytes read up to the first NUL
// (a NUL ends a text). Returns the number of bytes read, or a negative error when nothing
// could be read or the buffer could not be had.
ssize_t ReadWholeFile(BFile& file, off_t size, BString* text);
