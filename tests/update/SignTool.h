// The update-sign command as tests run it: a key pair of the test's own in a folder, and the
// sections that sign an update.
#pragma once

#include <string>
#include <vector>

struct SignToolRun {
    bool succeeded = false;
    // Standard output and error together.
    std::string output;
};

SignToolRun RunSignTool(const std::vector<std::string>& arguments, const std::string& folder);

struct TestKeyPair {
    // Where the keys are, and where the command's output goes.
    std::string folder;
    std::string secretPath;
    std::string publicHex;
};

// Makes a key pair with update-sign keygen, named after name in folder; an empty publicHex
// when that failed.
TestKeyPair MakeKeyPair(const std::string& folder, const std::string& name);

// The [sha256] and [signature] sections for version, the file and the script file (empty:
// none); empty when signing failed.
std::string SignUpdate(const TestKeyPair& keys, const std::string& version,
                       const std::string& filePath, const std::string& scriptPath);
