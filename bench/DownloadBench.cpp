// DownloadFile of a 100 MB file from a local nginx, with the progress window open (on the
// headless display), beside curl fetching the same file in the same run. Reported: both
// speeds and "vs_curl", DownloadFile's speed as a share of curl's (aim: 1 or more).
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <chrono>
#include <string>

#include "ChildProcess.h"
#include "DisplayServer.h"
#include "NginxServer.h"
#include "Ports.h"
#include "TestHome.h"
#include "update/DownloadFile.h"

namespace {

// 104,857,600 bytes; the speeds below are reported in the same unit of 1024 * 1024 bytes.
constexpr size_t kFileSize = 100 * 1024 * 1024;
const char kCurl[] = "/usr/bin/curl";

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

// Gives -1 when the file cannot be examined, which never equals kFileSize, so a missing download
// fails the check in the loop.
off_t FileSize(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

// Each iteration fetches the same URL twice, first with DownloadFile and then with curl, so that
// both meet the same server and machine. The setup stays outside the timed loop, and any step of
// it that fails skips the benchmark with a message.
void DownloadBesideCurl(benchmark::State& state) {
    const std::string missing = MissingTool(kCurl, "curl");
    if (!missing.empty()) {
        state.SkipWithError(missing.c_str());
        return;
    }
    BPrivate::UseHeadlessDisplay();
    TestHome home;
    NginxServer nginx;
    mkdir((home.Path() + "/www").c_str(), 0755);
    if (!WriteFileText(home.Path() + "/www/big.bin", std::string(kFileSize, 'v'))) {
        state.SkipWithError("cannot write the 100 MB file");
        return;
    }
    const std::string error = nginx.Start(home.Path());
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string url = nginx.Url("/big.bin");
    const std::string ours = home.Path() + "/ours.bin";
    const std::string theirs = home.Path() + "/curl.bin";
    double oursSeconds = 0;
    double curlSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        const int32 result = DownloadFile(url.c_str(), ours.c_str(), true);
        const double elapsed = Seconds(Clock::now() - start);
        // Only DownloadFile's time counts as the iteration's; curl's goes into its own sum.
        state.SetIterationTime(elapsed);
        oursSeconds += elapsed;

        start = Clock::now();
        const bool fetched = ChildProcess::RunToEnd({kCurl, "-s", "-o", theirs, url},
                                                    home.Path() + "/curl.log", "/dev/null", 60000);
        curlSeconds += Seconds(Clock::now() - start);
        // Both files keep their names from round to round, so the right size alone could be left
        // from an earlier one; the results are checked as well.
        if (result != kDownloadOk || FileSize(ours) != off_t(kFileSize) || !fetched ||
            FileSize(theirs) != off_t(kFileSize)) {
            state.SkipWithError("a download failed");
            return;
        }
    }
    // All rounds together: five rounds make 500 MB, and 10 seconds in all would give 50 MB per
    // second.
    const double megabytes = double(kFileSize) / (1024 * 1024) * double(state.iterations());
    state.counters["MB_per_s"] = megabytes / oursSeconds;
    state.counters["curl_MB_per_s"] = megabytes / curlSeconds;
    // Both sides moved the same bytes, so the ratio of speeds is the inverse ratio of times: 12
    // seconds for curl against 10 gives 1.2.
    state.counters["vs_curl"] = curlSeconds / oursSeconds;
}
// UseManualTime makes the benchmark take the time set in the loop; without it curl's share would
// be counted too.
BENCHMARK(DownloadBesideCurl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
