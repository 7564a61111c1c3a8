/*
 * Gathers entry numbers from two passes into one list: AddPrefixMatches walks the index forward
 * from the key's place, and AddEdits builds the words one edit away and looks them up. Result then
 * sorts, removes duplicates and cuts to the limit, so when there are too many, index order
 * decides, not closeness to the word.
 */
#include "lookup/DictNearWords.h"

#include <algorithm>
#include <string>

namespace {

// Inserted and replacing characters: the word's own, the letters, and the blank and hyphen
// that join the parts of compounds ("xray" finds "x-ray" and "x ray").
const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz -";
// Edits of a word cost its length squared; no headword is anywhere near this long.
constexpr size_t kMaxEditedCharacters = 100;

// Both spellings are needed: keys lose their hyphens unless the database has kAllChars.
bool IsDatabaseEntry(std::string_view key) {
    return key.starts_with("00-database") || key.starts_with("00database");
}

class NearWords {
public:
    NearWords(const DictIndex& index, std::string_view key) : fIndex(index), fKey(key) {}

    void AddPrefixMatches(size_t limit) {
        size_t found = 0;
        for (size_t i = fIndex.LowerBound(fKey); i < fIndex.CountEntries() && found < limit; i++) {
            std::string_view key = fIndex.Key(i);
            if (!key.starts_with(fKey))
                break;
            // Takes the first entry of each run of equal keys, the one AddCandidate also takes, so
            // that Result can drop a word found by both passes as a repeated number.
            if (key != fKey && (i == 0 || fIndex.Key(i - 1) != key) && Add(i))
                found++;
        }
    }

    void AddEdits() {
        std::vector<std::string_view> characters = fIndex.Rules().Characters(fKey);
        if (characters.size() > kMaxEditedCharacters)
            return;
        std::vector<std::string_view> alphabet = characters;
        for (size_t i = 0; kAlphabet[i] != '\0'; i++)
            alphabet.push_back(std::string_view(kAlphabet + i, 1));
        std::sort(alphabet.begin(), alphabet.end());
        alphabet.erase(std::unique(alphabet.begin(), alphabet.end()), alphabet.end());

        size_t count = characters.size();
        // The last round, at == count, only inserts after the end. For "cat" and the 28 characters
        // that makes 112 insertions, 84 replacements, 3 deletions and 2 swaps.
        for (size_t at = 0; at <= count; at++) {
            for (std::string_view c : alphabet) {
                AddCandidate(characters, at, 0, c);
                if (at < count)
                    AddCandidate(characters, at, 1, c);
            }
            if (at < count)
                AddCandidate(characters, at, 1, {});
            if (at + 1 < count) {
                std::vector<std::string_view> swapped = characters;
                std::swap(swapped[at], swapped[at + 1]);
                AddCandidate(swapped, 0, 0, {});
            }
        }
    }

    std::vector<size_t> Result(size_t limit) {
        std::sort(fFound.begin(), fFound.end());
        fFound.erase(std::unique(fFound.begin(), fFound.end()), fFound.end());
        if (fFound.size() > limit)
            fFound.resize(limit);
        return fFound;
    }

private:
    // The characters with `removed` of them at position `at` replaced by `inserted`.
    void AddCandidate(const std::vector<std::string_view>& characters, size_t at, size_t removed,
                      std::string_view inserted) {
        // For "cat" with at 1, removed 1 and "u", the loop writes c, then u in place of a, then t:
        // "cut".
        fCandidate.clear();
        for (size_t i = 0; i < characters.size(); i++) {
            if (i == at)
                fCandidate += inserted;
            if (i < at || i >= at + removed)
                fCandidate += characters[i];
        }
        if (at == characters.size())
            fCandidate += inserted;
        // Replacing a character by itself or swapping equal neighbours gives the word back.
        if (fCandidate == fKey)
            return;
        std::pair<size_t, size_t> range = fIndex.Find(fCandidate);
        if (range.first < range.second)
            Add(range.first);
    }

    bool Add(size_t entry) {
        if (IsDatabaseEntry(fIndex.Key(entry)))
            return false;
        fFound.push_back(entry);
        return true;
    }

    const DictIndex& fIndex;
    std::string_view fKey;
    std::string fCandidate;
    std::vector<size_t> fFound;
};

} // namespace

std::vector<size_t> FindNearWords(const DictIndex& index, std::string_view key, size_t limit) {
    // Every key begins with an empty one, so the prefix pass would return the start of the index.
    if (key.empty())
        return {};
    NearWords words(index, key);
    words.AddPrefixMatches(limit);
    words.AddEdits();
    return words.Result(limit);
}
