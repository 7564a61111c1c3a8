#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CaseName.h"
#include "OS.h"
#include "lookup/LocalDictionaries.h"
#include "lookup/LookupLimits.h"
#include "tests/localdict/TestSupport.h"

using namespace localdict_test;

namespace {

const std::string kSample = std::string(TEST_FIXTURE_DIR) + "/sample.txt";

class LocalDictionaryTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(BuildDatabase(kSample, folder.File("plain"), "", false), "");
        ASSERT_EQ(BuildDatabase(kSample, folder.File("zipped"), "", true), "");
        ASSERT_EQ(BuildDatabase(kSample, folder.File("allchars"), "--allchars", true), "");
    }

    status_t Lookup(const std::string& base, const char* word) {
        return dictionaries.BuildDefineReply(folder.File(base).c_str(), word, &reply, &message);
    }

    TestHome folder;
    LocalDictionaries dictionaries;
    BString reply;
    BString message;
};

struct MatchCase {
    const char* base;
    const char* word;
    // The number of definitions; 0 for the no-match reply, -1 for similar words.
    int definitions;
};

void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << c.base << " \"" << Escaped(c.word) << "\"";
}

class LocalDictionaryMatch : public LocalDictionaryTest,
                             public testing::WithParamInterface<MatchCase> {};

constexpr int kSimilar = -1;

TEST_P(LocalDictionaryMatch, MatchesAsDictdDoes) {
    const MatchCase& c = GetParam();
    ASSERT_EQ(Lookup(c.base, c.word), B_OK) << message.String();
    if (c.definitions > 0) {
        EXPECT_TRUE(reply.View().starts_with("150 " + std::to_string(c.definitions) +
                                             " definitions retrieved\r\n"))
            << reply.String();
        EXPECT_STREQ(message.String(), "");
    } else if (c.definitions == 0) {
        EXPECT_TRUE(reply.View().starts_with("552 no match")) << reply.String();
        EXPECT_STREQ(message.String(), "");
    } else {
        EXPECT_TRUE(reply.View().starts_with("150 1 definitions retrieved\r\n"));
        EXPECT_NE(message.Length(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalDictionaryMatch,
    testing::Values(
        // "apple" and "Apple" are two entries of one headword.
        MatchCase{"plain", "apple", 2}, MatchCase{"zipped", "APPLE", 2},
        // Only letters, digits and blanks count, unless the database has "allchars".
        MatchCase{"plain", "X.Ray", 1}, MatchCase{"plain", "co-op", 2}, MatchCase{"plain", "us", 1},
        MatchCase{"allchars", "co-op", 1}, MatchCase{"allchars", "U.S.", 1},
        MatchCase{"allchars", "X.Ray", kSimilar},
        // Blanks count as they are: leading, trailing and doubled ones make another word.
        MatchCase{"plain", "GIVE UP", 1}, MatchCase{"plain", " give up", kSimilar},
        MatchCase{"plain", "give  up", kSimilar}, MatchCase{"plain", "qqqqqq", 0},
        // A word with nothing that counts matches nothing at all.
        MatchCase{"plain", "...", 0}, MatchCase{"plain", "", 0}),
    [](const auto& info) {
        const auto& c = info.param;
        return test_names::Join({test_names::Part(c.base), test_names::Part(c.word)});
    });

TEST_F(LocalDictionaryTest, ListsSimilarWordsAsOneDefinitionOfLinks) {
    ASSERT_EQ(Lookup("zipped", "aple"), B_OK);
    EXPECT_STREQ(reply.String(), "150 1 definitions retrieved\r\n"
                                 "151 \"aple\" zipped \"Sample Dictionary\"\r\n"
                                 "aple\r\n"
                                 "    No exact match. Similar words:\r\n"
                                 "    {apple}\r\n"
                                 ".\r\n"
                                 "250 ok [d/m/c = 1/0/0; 0.000r 0.000u 0.000s]\r\n"
                                 "221 bye [d/m/c = 0/0/0; 0.000r 0.000u 0.000s]\r\n");
    EXPECT_STREQ(message.String(), "No exact match for 'aple'; similar words shown");

    // Headwords that begin with the word count too; each key is listed once, in index order.
    ASSERT_EQ(Lookup("plain", "co"), B_OK);
    EXPECT_NE(reply.FindFirst("    {coop}\r\n.\r\n"), -1) << reply.String();
    ASSERT_EQ(Lookup("allchars", "xray"), B_OK);
    EXPECT_NE(reply.FindFirst("    {x-ray}\r\n"), -1) << reply.String();
}

TEST_F(LocalDictionaryTest, KeepsAWordWithLineEndsOutOfTheReplyLines) {
    ASSERT_EQ(Lookup("plain", "apple\r\n"), B_OK);
    EXPECT_TRUE(reply.View().starts_with("150 2 definitions retrieved\r\n"));
    ASSERT_EQ(Lookup("plain", "ap\r\n.\r\nple"), B_OK);
    EXPECT_TRUE(reply.View().starts_with("150 2 definitions retrieved\r\n"));
}

TEST_F(LocalDictionaryTest, AnswersAVeryLongWordAtOnce) {
    std::string word(200000, 'a');
    ASSERT_EQ(Lookup("plain", word.c_str()), B_OK);
    EXPECT_TRUE(reply.View().starts_with("552 no match")) << reply.String();
}

TEST_F(LocalDictionaryTest, NamesAnEmptyLocationNotFound) {
    EXPECT_NE(dictionaries.BuildDefineReply("", "apple", &reply, &message), B_OK);
    EXPECT_STREQ(message.String(), "Dictionary not found");
}

TEST_F(LocalDictionaryTest, ReadsAnIndexSortedByOtherRulesWithShownHeadwords) {
    // Lines in reverse order, one with the fourth column that names the headword as shown.
    WriteFile(folder.File("hand.dict"), "Zebra text\nApple text\n");
    WriteFile(folder.File("hand.index"), "zebra\tA\tL\nApple\tL\tL\tAPPLE\n");
    ASSERT_EQ(Lookup("hand", "apple"), B_OK) << message.String();
    EXPECT_NE(reply.FindFirst("151 \"APPLE\" hand \"hand\"\r\nApple text\r\n.\r\n"), -1)
        << reply.String();
    ASSERT_EQ(Lookup("hand", "ZEBRA"), B_OK);
    EXPECT_NE(reply.FindFirst("151 \"zebra\" hand \"hand\"\r\nZebra text\r\n"), -1);
}

// Replaces the line of a headword in an index.
void SetIndexLine(const std::string& index, const std::string& headword, const std::string& line) {
    std::string text = ReadFile(index);
    size_t start = text.find("\n" + headword + "\t") + 1;
    text.replace(start, text.find('\n', start) - start, line);
    WriteFile(index, text);
}

void Truncate(const std::string& path, size_t size) {
    std::filesystem::resize_file(path, size);
}

void Patch(const std::string& path, size_t at, const std::string& bytes) {
    std::string text = ReadFile(path);
    text.replace(at, bytes.size(), bytes);
    WriteFile(path, text);
}

// Where the compressed text of a dictzip file starts: after the extra field and the name.
size_t CompressedStart(const std::string& text) {
    size_t start = 12 + (uint8(text[10]) | uint8(text[11]) << 8);
    return (text[3] & 0x08) ? text.find('\0', start) + 1 : start;
}

struct DamageCase {
    const char* name;
    const char* base;
    std::function<void(const std::string& path)> damage;
    const char* message;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class LocalDictionaryDamage : public LocalDictionaryTest,
                              public testing::WithParamInterface<DamageCase> {};

TEST_P(LocalDictionaryDamage, FailsWithAClearError) {
    GetParam().damage(folder.File(GetParam().base));
    EXPECT_NE(Lookup(GetParam().base, "zebra"), B_OK);
    EXPECT_STREQ(message.String(), GetParam().message);
    EXPECT_STREQ(reply.String(), "");
}

const char kNotFound[] = "Dictionary not found";
const char kDamaged[] = "Dictionary is damaged";

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalDictionaryDamage,
    testing::Values(
        DamageCase{"NoIndex", "plain",
                   [](const std::string& path) { std::filesystem::remove(path + ".index"); },
                   kNotFound},
        DamageCase{"NoData", "plain",
                   [](const std::string& path) { std::filesystem::remove(path + ".dict"); },
                   kDamaged},
        DamageCase{"IndexCutInALine", "plain",
                   [](const std::string& path) {
                       Truncate(path + ".index", std::filesystem::file_size(path + ".index") - 2);
                   },
                   kDamaged},
        DamageCase{"EmptyIndex", "plain",
                   [](const std::string& path) { Truncate(path + ".index", 0); }, kDamaged},
        DamageCase{
            "BadDigit", "plain",
            [](const std::string& path) { SetIndexLine(path + ".index", "zebra", "zebra\tA*\tB"); },
            kDamaged},
        DamageCase{
            "MissingField", "plain",
            [](const std::string& path) { SetIndexLine(path + ".index", "zebra", "zebra\tA"); },
            kDamaged},
        DamageCase{"OffsetBeyondTheData", "zipped",
                   [](const std::string& path) {
                       SetIndexLine(path + ".index", "zebra", "zebra\t////\tB");
                   },
                   kDamaged},
        // Would ask for an exabyte if lengths were trusted.
        DamageCase{"HugeLength", "plain",
                   [](const std::string& path) {
                       SetIndexLine(path + ".index", "zebra", "zebra\tA\t//////////");
                   },
                   kDamaged},
        DamageCase{"NumberTooLong", "plain",
                   [](const std::string& path) {
                       SetIndexLine(path + ".index", "zebra", "zebra\tBAAAAAAAAAAA\tB");
                   },
                   kDamaged},
        DamageCase{"NotGzip", "zipped",
                   [](const std::string& path) { Patch(path + ".dict.dz", 0, "x"); }, kDamaged},
        DamageCase{"NoChunkTable", "zipped",
                   [](const std::string& path) { Patch(path + ".dict.dz", 3, "\x08"); }, kDamaged},
        DamageCase{"ExtraFieldBeyondTheHeader", "zipped",
                   [](const std::string& path) { Patch(path + ".dict.dz", 10, "\xff\xff"); },
                   kDamaged},
        DamageCase{"ChunksBeyondTheFile", "zipped",
                   [](const std::string& path) {
                       Truncate(path + ".dict.dz",
                                std::filesystem::file_size(path + ".dict.dz") / 2);
                   },
                   kDamaged},
        DamageCase{"WrongTextSize", "zipped",
                   [](const std::string& path) {
                       Patch(path + ".dict.dz", std::filesystem::file_size(path + ".dict.dz") - 4,
                             "\xff\xff\xff\x7f");
                   },
                   kDamaged},
        // All ones make an invalid deflate block type.
        DamageCase{"ChunkThatDoesNotInflate", "zipped",
                   [](const std::string& path) {
                       std::string text = ReadFile(path + ".dict.dz");
                       size_t start = CompressedStart(text);
                       Patch(path + ".dict.dz", start,
                             std::string(text.size() - 8 - start, '\xff'));
                   },
                   kDamaged}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// A number in the index's base64 digits.
std::string IndexNumber(uint64 value) {
    const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string number;
    do {
        number.insert(number.begin(), digits[value % 64]);
        value /= 64;
    } while (value > 0);
    return number;
}

struct BoundCase {
    const char* name;
    // The lengths of the entries of "bomb" (and, when not 0, of the database's description),
    // each read from the start of a text of the largest length; every length fits the text.
    std::vector<uint64> entries;
    uint64 description;
    bool refused;
};

void PrintTo(const BoundCase& c, std::ostream* out) {
    *out << c.name;
}

class LocalDictionaryBound : public LocalDictionaryTest,
                             public testing::WithParamInterface<BoundCase> {};

// A dictzip bomb: text that inflates far beyond what a reply may hold, from a small file.
TEST_P(LocalDictionaryBound, RefusesWhatWouldPassTheReplyLimit) {
    const BoundCase& c = GetParam();
    uint64 longest = std::max(c.description, *std::max_element(c.entries.begin(), c.entries.end()));
    std::string text(longest, 'a');
    for (uint64 at = 79; at < longest; at += 80)
        text[at] = '\n';
    WriteFile(folder.File("bomb.dict"), text);
    ASSERT_TRUE(RunCommand(FindProgram("dictzip") + " " + folder.File("bomb.dict")));
    ASSERT_LT(std::filesystem::file_size(folder.File("bomb.dict.dz")), longest / 100);
    std::string index;
    if (c.description > 0)
        index += "00-database-short\tA\t" + IndexNumber(c.description) + "\n";
    for (uint64 length : c.entries)
        index += "bomb\tA\t" + IndexNumber(length) + "\n";
    WriteFile(folder.File("bomb.index"), index);

    const status_t status = Lookup("bomb", "bomb");
    if (c.refused) {
        EXPECT_NE(status, B_OK);
        EXPECT_STREQ(message.String(), kDamaged);
        EXPECT_STREQ(reply.String(), "");
    } else {
        EXPECT_EQ(status, B_OK) << message.String();
        EXPECT_LE(reply.Length(), kReplyLimit + kReplyLimit / 20);
    }
}

constexpr uint64 kLimit = kReplyLimit;

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalDictionaryBound,
    testing::Values(BoundCase{"OneEntryWithin", {kLimit - 1024 * 1024}, 0, false},
                    BoundCase{"OneEntryBeyond", {kLimit + 1}, 0, true},
                    BoundCase{"EntriesTogetherBeyond", {kLimit / 2, kLimit / 2}, 0, true},
                    BoundCase{"DescriptionBeyond", {10}, kLimit + 1, true}),
    [](const testing::TestParamInfo<BoundCase>& info) { return info.param.name; });

struct PendingKill {
    LocalDictionaries* dictionaries;
    std::string location;
    std::atomic<bool> killed = false;
    bool lookupEnded = false;
};

// A lookup thread whose kill arrives just before its lookup starts.
void* LookUpOnceKilled(void* data) {
    PendingKill* run = static_cast<PendingKill*>(data);
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, nullptr);
    while (!run->killed)
        sched_yield();
    pthread_setcancelstate(PTHREAD_CANCEL_ENABLE, nullptr);
    BString reply, message;
    run->dictionaries->BuildDefineReply(run->location.c_str(), "zebra", &reply, &message);
    run->lookupEnded = true;
    return nullptr;
}

// Stop kills the lookup thread: the lookup must end at once, not when it is done.
TEST_F(LocalDictionaryTest, AKilledLookupEndsInsideTheLookup) {
    for (bool opened : {false, true}) {
        LocalDictionaries dictionaries;
        // Once opened and read, the database's index and text are in memory: no file is read.
        if (opened) {
            ASSERT_EQ(dictionaries.BuildDefineReply(folder.File("zipped").c_str(), "zebra", &reply,
                                                    &message),
                      B_OK);
        }
        PendingKill run{&dictionaries, folder.File("zipped")};
        pthread_t thread;
        ASSERT_EQ(pthread_create(&thread, nullptr, LookUpOnceKilled, &run), 0);
        pthread_cancel(thread);
        run.killed = true;
        void* result = nullptr;
        pthread_join(thread, &result);
        EXPECT_EQ(result, PTHREAD_CANCELED);
        EXPECT_FALSE(run.lookupEnded) << (opened ? "opened" : "fresh");
        EXPECT_EQ(
            dictionaries.BuildDefineReply(folder.File("zipped").c_str(), "zebra", &reply, &message),
            B_OK);
    }
}

TEST_F(LocalDictionaryTest, OpensADictionaryAgainAfterItFailedToOpen) {
    std::filesystem::rename(folder.File("plain.index"), folder.File("saved.index"));
    EXPECT_NE(Lookup("plain", "zebra"), B_OK);
    std::filesystem::rename(folder.File("saved.index"), folder.File("plain.index"));
    EXPECT_EQ(Lookup("plain", "zebra"), B_OK);
}

// A database of many chunks, so that most lookups read and inflate a chunk from the file.
class LargeDictionaryTest : public testing::Test {
protected:
    static constexpr int kEntries = 3000;

    void SetUp() override {
        std::mt19937 random(3);
        const char* words[] = {"alpha", "beta", "gamma", "delta", "epsilon"};
        std::string source = "Generated entries.\n";
        for (int i = 0; i < kEntries; i++) {
            source += "_____\n\n" + Word(i) + "\n";
            for (int k = 0; k < 60; k++)
                source += std::string(k % 10 == 0 ? "\n   " : " ") + words[random() % 5];
            source += "\n";
        }
        WriteFile(folder.File("large.txt"), source);
        ASSERT_EQ(BuildDatabase(folder.File("large.txt"), location, "", true), "");
    }

    static std::string Word(int i) { return "entry" + std::to_string(i); }

    std::string Reply(LocalDictionaries& dictionaries, int i) {
        BString reply, message;
        dictionaries.BuildDefineReply(location.c_str(), Word(i).c_str(), &reply, &message);
        return reply.String();
    }

    TestHome folder;
    std::string location = folder.File("large");
};

TEST_F(LargeDictionaryTest, AnswersSeveralThreadsAtOnce) {
    LocalDictionaries reference;
    std::vector<std::string> expected;
    for (int i = 0; i < kEntries; i += 7)
        expected.push_back(Reply(reference, i));
    ASSERT_TRUE(expected[1].starts_with("150 1 definitions retrieved"));

    LocalDictionaries shared;
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        threads.emplace_back([&, t] {
            std::mt19937 random(t);
            for (int n = 0; n < 300; n++) {
                size_t k = random() % expected.size();
                if (Reply(shared, k * 7) != expected[k])
                    wrong++;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

struct Worker {
    LocalDictionaries* dictionaries;
    std::string location;
};

// Like the window's lookup thread, which reports progress (a cancellation point) after the
// lookup.
int32 LookUpUntilKilled(void* data) {
    Worker* worker = static_cast<Worker*>(data);
    BString reply, message;
    for (int i = 0;; i = (i + 211) % 3000) {
        std::string word = "entry" + std::to_string(i);
        worker->dictionaries->BuildDefineReply(worker->location.c_str(), word.c_str(), &reply,
                                               &message);
        pthread_testcancel();
    }
    return 0;
}

TEST_F(LargeDictionaryTest, KilledLookupsLeaveTheDictionariesUsable) {
    LocalDictionaries reference;
    std::string expected = Reply(reference, 42);
    LocalDictionaries shared;
    std::mt19937 random(5);
    for (int round = 0; round < 20; round++) {
        // Every fourth round kills lookups that are still opening the database.
        LocalDictionaries fresh;
        Worker worker = {round % 4 == 0 ? &fresh : &shared, location};
        thread_id thread = spawn_thread(LookUpUntilKilled, "lookup", B_NORMAL_PRIORITY, &worker);
        ASSERT_GT(thread, 0);
        resume_thread(thread);
        snooze(random() % 3000);
        ASSERT_EQ(kill_thread(thread), B_OK);
        EXPECT_EQ(Reply(*worker.dictionaries, 42), expected);
    }
}

} // namespace
