/*
 * Runs the update-sign command as a child process and turns what it prints or writes into key
 * pairs and signed text. MakeKeyPair and SignInfo both go through RunSignTool, which sends the
 * command's output to one file in the given folder, so a later run there replaces what an earlier
 * one printed.
 */
#include "SignTool.h"

#include "ChildProcess.h"
#include "TestHome.h"

namespace {

constexpr int kToolTimeoutMs = 10000;

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

SignToolRun RunSignTool(const std::vector<std::string>& arguments, const std::string& folder) {
    std::vector<std::string> command{UPDATE_SIGN_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::string outputPath = folder + "/update-sign.out";
    WriteFileText(outputPath, "");
    SignToolRun run;
    run.succeeded = ChildProcess::RunToEnd(command, outputPath, "/dev/null", kToolTimeoutMs);
    run.output = ReadFileText(outputPath);
    return run;
}

TestKeyPair MakeKeyPair(const std::string& folder, const std::string& name) {
    TestKeyPair keys;
    keys.folder = folder;
    keys.secretPath = folder + "/" + name + ".secret";
    const std::string publicPath = folder + "/" + name + ".public";
    // A failed keygen leaves publicHex empty, which is how callers see the failure. Trimming takes
    // off the line end, so that only the key's digits remain.
    if (RunSignTool({"keygen", keys.secretPath, publicPath}, folder).succeeded)
        keys.publicHex = Trimmed(ReadFileText(publicPath));
    return keys;
}

std::string SignInfo(const TestKeyPair& keys, const std::string& kind, const std::string& address,
                     const std::string& info, const std::string& filePath) {
    const std::string infoPath = keys.folder + "/unsigned-info";
    if (!WriteFileText(infoPath, info))
        return "";
    const SignToolRun run =
        RunSignTool({"sign", keys.secretPath, kind, address, infoPath, filePath}, keys.folder);
    // After a failure the output may hold an error message, which must not pass for signed
    // information.
    return run.succeeded ? run.output : "";
}
