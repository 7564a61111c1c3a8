// The update-sign command as tests run it: a key pair of the test's own in a folder, and the
// update information it signs.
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

// The update information info signed with update-sign for kind ("program" or "library"),
// the address it is published at and the upgrade file; empty when signing failed.
std::string SignInfo(const TestKeyPair& keys, const std::string& kind, const std::string& address,
                     const std::string& info, const std::string& filePath);
