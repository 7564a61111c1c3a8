// 1,000 lookups of common words in WordNet: through LocalDictionaries, and through Debian's
// dict client against a private dictd serving the same database. Both figures are reported
// per lookup ("per_lookup", wall-clock seconds).
#include <benchmark/benchmark.h>

#include <limits>
#include <string>

#include "ChildProcess.h"
#include "DictServer.h"
#include "lookup/LocalDictionaries.h"
#include "tests/localdict/TestSupport.h"

using namespace localdict_test;

namespace {

// The database's path without an ending; WordNetMissing adds ".index" to it.
const char kWordNet[] = "/usr/share/dictd/wn";

// 250 common words, some of them (function words) missing from WordNet, looked up four
// times each.
const char* const kWords[] = {
    "time",     "person",   "year",    "way",      "day",      "thing",      "man",
    "world",    "life",     "hand",    "part",     "child",    "eye",        "woman",
    "place",    "work",     "week",    "case",     "point",    "government", "company",
    "number",   "group",    "problem", "fact",     "be",       "have",       "do",
    "say",      "get",      "make",    "go",       "know",     "take",       "see",
    "come",     "think",    "look",    "want",     "give",     "use",        "find",
    "tell",     "ask",      "seem",    "feel",     "try",      "leave",      "call",
    "good",     "new",      "first",   "last",     "long",     "great",      "little",
    "own",      "other",    "old",     "right",    "big",      "high",       "different",
    "small",    "large",    "next",    "early",    "young",    "important",  "few",
    "public",   "bad",      "same",    "able",     "to",       "of",         "in",
    "for",      "on",       "with",    "at",       "by",       "from",       "up",
    "about",    "into",     "over",    "after",    "beneath",  "under",      "above",
    "the",      "and",      "a",       "that",     "I",        "it",         "not",
    "he",       "as",       "you",     "this",     "but",      "his",        "they",
    "her",      "she",      "or",      "an",       "will",     "my",         "one",
    "all",      "would",    "there",   "their",    "what",     "so",         "out",
    "if",       "who",      "which",   "me",       "when",     "can",        "like",
    "no",       "just",     "him",     "people",   "your",     "some",       "could",
    "them",     "than",     "then",    "now",      "only",     "its",        "also",
    "back",     "two",      "how",     "our",      "well",     "even",       "because",
    "any",      "these",    "most",    "us",       "water",    "house",      "run",
    "book",     "light",    "love",    "city",     "music",    "food",       "river",
    "mountain", "tree",     "flower",  "bird",     "dog",      "cat",        "horse",
    "fish",     "animal",   "money",   "power",    "war",      "peace",      "law",
    "art",      "science",  "history", "language", "friend",   "family",     "mother",
    "father",   "brother",  "sister",  "school",   "teacher",  "student",    "class",
    "lesson",   "question", "answer",  "idea",     "story",    "word",       "letter",
    "paper",    "pen",      "table",   "chair",    "door",     "window",     "wall",
    "floor",    "room",     "bed",     "kitchen",  "garden",   "street",     "road",
    "car",      "train",    "ship",    "plane",    "station",  "market",     "shop",
    "price",    "job",      "office",  "doctor",   "hospital", "health",     "body",
    "head",     "heart",    "blood",   "bone",     "skin",     "hair",       "face",
    "mouth",    "nose",     "ear",     "arm",      "leg",      "foot",       "finger",
    "king",     "queen",    "church",  "god",      "spirit",   "dream",      "fire",
    "earth",    "air",      "sun",     "moon",     "star",
};
constexpr int kRounds = 4;
// The multiplication comes first, but the division still comes out even: four times the table's
// bytes over the size of one pointer is 4 * 250 = 1000.
constexpr int kLookups = kRounds * sizeof(kWords) / sizeof(kWords[0]);

// Returns true after it has marked the benchmark as skipped, so the caller must return at once
// without entering its timed loop. Only the index file is tested for being readable.
bool WordNetMissing(benchmark::State& state) {
    if (access((std::string(kWordNet) + ".index").c_str(), R_OK) == 0)
        return false;
    state.SkipWithError("WordNet is not installed: install the Debian package dict-wn");
    return true;
}

// kIsRate divides the number of lookups by the elapsed time, and kInvert turns lookups per second
// into seconds per lookup. Ten iterations in 2 seconds are 10,000 lookups, 5,000 per second, and
// so 0.0002 is shown. The time is wall-clock time only because the benchmarks that call this are
// registered with UseRealTime.
void ReportPerLookup(benchmark::State& state) {
    state.counters["per_lookup"] =
        benchmark::Counter(double(state.iterations()) * kLookups,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Opening the database (reading the index) happens once, before the timed lookups.
void LocalLookups(benchmark::State& state) {
    if (WordNetMissing(state))
        return;
    LocalDictionaries dictionaries;
    BString reply, message;
    // An untimed lookup that gets the database opened; if it fails, the message it filled in
    // becomes the reason for the skip.
    if (dictionaries.BuildDefineReply(kWordNet, "warm", &reply, &message) != B_OK) {
        state.SkipWithError(message.String());
        return;
    }
    for (auto _ : state) {
        for (int round = 0; round < kRounds; round++) {
            for (const char* word : kWords) {
                dictionaries.BuildDefineReply(kWordNet, word, &reply, &message);
                // Uses the result, so that the compiler cannot treat it as unneeded.
                benchmark::DoNotOptimize(reply.Length());
            }
        }
    }
    // Called after the loop, when iterations() has its final count.
    ReportPerLookup(state);
}
BENCHMARK(LocalLookups)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times what LocalLookups leaves out: each iteration makes a new LocalDictionaries, so the opening
// is measured together with one lookup and the object's end. It reports no per_lookup, since that
// counter assumes kLookups words in each iteration.
void OpenWordNet(benchmark::State& state) {
    if (WordNetMissing(state))
        return;
    for (auto _ : state) {
        LocalDictionaries dictionaries;
        BString reply, message;
        dictionaries.BuildDefineReply(kWordNet, "house", &reply, &message);
        benchmark::DoNotOptimize(reply.Length());
    }
}
BENCHMARK(OpenWordNet)->Unit(benchmark::kMillisecond);

// Runs one dict process for one word and throws its output away. True means that the process
// started and ended with a status of 0 or more, whether or not the word was found.
bool RunDict(const std::string& dict, const std::string& port, const char* word) {
    ChildRequest request;
    // "wn" must be the name under which DictClientLookups has the server offer the database.
    request.arguments = {dict, "-h", "127.0.0.1", "-p", port, "-d", "wn", word};
    request.outputPath = "/dev/null";
    ChildProcess process;
    // dict exits with 20 when a word has no match.
    return process.Start(request) && process.WaitForExit(std::numeric_limits<int>::max()) >= 0;
}

// Looks up the same words in the same rounds as LocalLookups, so the two per_lookup figures can be
// compared. Here each word also pays for starting a process and for its exchange with the server,
// because dict is run anew every time.
void DictClientLookups(benchmark::State& state) {
    if (WordNetMissing(state))
        return;
    std::string dict = FindProgram("dict");
    if (dict.empty()) {
        state.SkipWithError(MissingProgram("dict", "dict").c_str());
        return;
    }
    // Declared before the server, so it is destroyed after it: the server does not outlive the
    // folder it was given.
    TestHome folder;
    DictServer server;
    // Serves the very files that LocalDictionaries reads, under the name "wn"; an empty string
    // means that it started.
    std::string failure = server.Serve(folder.Path(), {{"wn", kWordNet, true}});
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    std::string port = std::to_string(server.Port());
    for (auto _ : state) {
        for (int round = 0; round < kRounds; round++) {
            for (const char* word : kWords) {
                if (!RunDict(dict, port, word)) {
                    // The first failure ends the benchmark, and the return passes over
                    // ReportPerLookup, which would otherwise count lookups that were not made.
                    state.SkipWithError("dict could not be run");
                    return;
                }
            }
        }
    }
    ReportPerLookup(state);
}
// One iteration is already 1,000 processes. Real time is needed because the work is done in other
// processes, whose processor time is not in the benchmark's own.
BENCHMARK(DictClientLookups)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
