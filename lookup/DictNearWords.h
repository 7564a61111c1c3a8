// Headwords near a word that a dictd index lacks: those that begin with it, and those one
// edit away from it (a character inserted, deleted or replaced, or two neighbours swapped).
// Every candidate is found by binary search, so the cost depends on the word's length, not
// on the size of the index.
#pragma once

#include <string_view>
#include <vector>

#include "lookup/DictIndex.h"

// Up to limit entries, in index order, one for each distinct key; the database's own
// 00-database-* entries are left out. key is the word's key (DictMatchRules).
std::vector<size_t> FindNearWords(const DictIndex& index, std::string_view key, size_t limit);
