// The upgrade pass: fetch the update information, decide whether the offered version is
// newer, ask the user, download the upgrade file with a progress window, verify it, and
// launch it or run the upgrade script that the information carries, waiting until what was
// started has ended. Runs entirely in the calling thread (the update check's).
//
// Temporary files, in the program's private update folder (see UpdateFolder), each named by a
// prefix and the decimal id of the calling thread: "upgradeinfo" (removed once read or when
// fetching it failed), "upgradefile" (removed after a failed download, else kept until the
// next pass or the program's end: the desktop's opener returns before its handler has read
// the file) and "upgradescript" (removed after it has ended or failed).
#pragma once

#include "SupportDefs.h"
#include "update/DownloadFile.h"
#include "update/UpdateConfig.h"
#include "update/UpdateFolder.h"

class UpgradeQuestion;

struct UpgradeOptions {
    // Where the temporary files go.
    UpdateFolder* folder = &UpdateFolder::ForProgram();
    // The key, in hex, that must have signed the update.
    const char* publicKey = UpdatePublicKey();
    // Asks the user; null for the "Upgrade available" alert.
    UpgradeQuestion* question = nullptr;
    // For both downloads; the information is also held to kMaxUpdateInfoSize.
    DownloadLimits download;
};

// Update information is a short text: anything larger is not taken.
inline constexpr int64 kMaxUpdateInfoSize = 64 * 1024;

// The question's text for an offer whose signature does not verify: its own texts are not
// shown, since nothing says that they are the publisher's.
inline constexpr char kUnsignedOfferMessage[] =
    "An update is offered, but it is not signed by the publisher and cannot be installed.";

// The texts that end a pass.
inline constexpr char kNoInfoMessage[] = "Couldn't retrieve update script";
inline constexpr char kEmptyInfoMessage[] = "Update script was empty!";
inline constexpr char kNoUpdateMessage[] = "No update is currently available.";
inline constexpr char kNoFileMessage[] = "Couldn't download upgrade file!";
inline constexpr char kLaunchFailedMessage[] =
    "Couldn't launch downloaded file!\n(Downloaded file is in /tmp)";
inline constexpr char kScriptFailedMessage[] =
    "Couldn't execute upgrade script!\n(Downloaded file is in /tmp)";

// Runs a pass for an update of kind whose information is at url, and shows its closing
// message, if any, in the "Update" alert. B_OK when the pass ended without one (cancelled,
// the page opened, or the installer ran).
status_t DoUpgrade(const char* currentVersion, const char* url, UpdateKind kind);

// Runs a pass; its closing message, or null.
const char* PerformUpgrade(const char* currentVersion, const char* url, UpdateKind kind,
                           const UpgradeOptions& options = UpgradeOptions());
