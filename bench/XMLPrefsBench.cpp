// Loading a source library of 100, 1,000 and 5,000 sources of about 2 KB each: the time must
// grow with the size of the file, not with its square.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "library/XMLPrefs.h"

namespace {

std::string Element(int index) {
    const std::string padding(1800, 'p');
    std::string text = "<LIBRARY>\n";
    for (int32 field = 0; field < SourceField::COUNT; ++field) {
        std::string value = field == SourceField::NAME ? "Source " + std::to_string(index) : "v";
        if (field == SourceField::OPEN)
            value = "GET /define?q=$word&pad=" + padding + " HTTP/1.0\\r\\n\\r\\n";
        text += std::string(kSourceTags[field].start) + value + kSourceTags[field].end + "\n";
    }
    return text + "</LIBRARY>\n";
}

std::string LibraryFile(int sources) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("verbarium-bench-" + std::to_string(sources) + ".xml"))
                                 .string();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << "<!-- generated library -->\n";
    for (int i = 0; i < sources; ++i)
        file << Element(i);
    return path;
}

// Sends the library's diagnostic lines to /dev/null while it lives; the printing stays part
// of the measured work, as it is part of every load.
class QuietStdout {
public:
    QuietStdout() : fSaved(dup(STDOUT_FILENO)) {
        fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStdout() {
        fflush(stdout);
        dup2(fSaved, STDOUT_FILENO);
        close(fSaved);
    }

private:
    int fSaved;
};

void BM_LoadLibrary(benchmark::State& state) {
    const int sources = static_cast<int>(state.range(0));
    const std::string path = LibraryFile(sources);
    {
        QuietStdout quiet;
        for (auto _ : state) {
            XMLPrefs prefs(path.c_str());
            if (prefs.GetNumberOfSources() != sources)
                state.SkipWithError("sources lost");
        }
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(BM_LoadLibrary)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
