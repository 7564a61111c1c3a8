#include "update/DoUpgrade.h"

#include <signal.h>
#include <unistd.h>

#include "Alert.h"
#include "Application.h"
#include "Entry.h"
#include "File.h"
#include "OS.h"
#include "Path.h"
#include "Roster.h"
#include "library/ReadWholeFile.h"
#include "update/PrivateFile.h"
#include "update/UpdateInfo.h"
#include "update/UpdateSignature.h"
#include "update/UpgradeQuestion.h"
#include "update/UrlParts.h"
#include "update/WaitForTeam.h"

namespace {

enum class Choice { kCancel, kMoreInfo, kUpgrade };

// What one pass works with: the prepared update information, whether the publisher signed
// it, the offered version and the temporary files.
struct Pass {
    BString info;
    bool offerSigned = false;
    BString version;
    BString filePath;
    BString scriptPath;
};

// Nothing runs unless the offer is the publisher's and the file is the one it names.
bool Verified(const Pass& pass) {
    return pass.offerSigned && FileMatchesOffer(pass.info, pass.filePath.String());
}

BString ReadAndRemove(const char* path) {
    BString text;
    BFile file(path, B_READ_ONLY);
    off_t size = 0;
    if (file.InitCheck() == B_OK && file.GetSize(&size) == B_OK)
        ReadWholeFile(file, size, &text);
    file.Unset();
    unlink(path);
    return text;
}

Choice Ask(UpgradeQuestion& question, const BString& message, bool hasPage) {
    static const char* const kWithPage[] = {"Cancel", "More info…", "Upgrade!"};
    static const char* const kWithoutPage[] = {"Cancel", "Upgrade!"};
    if (!hasPage)
        return question.Ask(message.String(), kWithoutPage, 2) == 1 ? Choice::kUpgrade
                                                                    : Choice::kCancel;
    switch (question.Ask(message.String(), kWithPage, 3)) {
    case 1:
        return Choice::kMoreInfo;
    case 2:
        return Choice::kUpgrade;
    default:
        return Choice::kCancel;
    }
}

// Launches the file at path, with the arguments when there are any, and waits until it has
// ended; false when nothing was started.
bool LaunchAndWait(const char* path, int argc, const char* const* args) {
    entry_ref ref;
    team_id team = -1;
    if (get_ref_for_path(path, &ref) != B_OK)
        return false;
    const status_t status = argc > 0 ? be_roster->Launch(&ref, argc, args, &team)
                                     : be_roster->Launch(&ref, nullptr, &team);
    if (status != B_OK || team < 0)
        return false;
    WaitForTeam(team);
    return true;
}

// The folder that holds the running program.
bool ProgramDirectory(BString* directory) {
    app_info info;
    BEntry parent;
    BPath path;
    if (be_app == nullptr || be_app->GetAppInfo(&info) != B_OK ||
        BEntry(&info.ref).GetParent(&parent) != B_OK || parent.GetPath(&path) != B_OK)
        return false;
    directory->SetTo(path.Path());
    return true;
}

// The downloaded file is the installer.
const char* LaunchInstaller(const Pass& pass) {
    if (!Verified(pass) || !LaunchAndWait(pass.filePath.String(), 0, nullptr))
        return kLaunchFailedMessage;
    return nullptr;
}

// The script gets the program's folder, the downloaded file and the offered version.
const char* RunScript(const Pass& pass, const BString& script) {
    const char* scriptPath = pass.scriptPath.String();
    PrivateFile file;
    if (file.Create(scriptPath) != B_OK)
        return kScriptFailedMessage;
    const bool written =
        file.Write(script.String(), static_cast<size_t>(script.Length())) == script.Length() &&
        file.SetPermissions(0500) == B_OK;
    file.Close();
    BString directory;
    if (!written || !ProgramDirectory(&directory) || !Verified(pass)) {
        unlink(scriptPath);
        return kScriptFailedMessage;
    }
    const char* const args[] = {directory.String(), pass.filePath.String(), pass.version.String()};
    const bool ran = LaunchAndWait(scriptPath, 3, args);
    unlink(scriptPath);
    return ran ? nullptr : kScriptFailedMessage;
}

} // namespace

status_t DoUpgrade(const char* currentVersion, const char* url, UpdateKind kind) {
    const char* message = PerformUpgrade(currentVersion, url, kind);
    if (message == nullptr)
        return B_OK;
    BAlert* alert =
        new BAlert("Update", message, "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
    alert->Go();
    return B_ERROR;
}

const char* PerformUpgrade(const char* currentVersion, const char* url, UpdateKind kind,
                           const UpgradeOptions& options) {
    // A write to a connection the peer has closed then fails instead of ending the program.
    signal(SIGPIPE, SIG_IGN);
    UpdateFolder& folder = *options.folder;
    folder.RemoveKept();
    const BString tempFolder = folder.Path();
    if (tempFolder.IsEmpty())
        return kNoInfoMessage;
    const thread_id self = find_thread(nullptr);
    const BString infoPath = TemporaryPath(tempFolder.String(), "upgradeinfo", self);
    DownloadLimits infoLimits = options.download;
    infoLimits.maxBodySize = kMaxUpdateInfoSize;
    if (DownloadFile(url, infoPath.String(), false, infoLimits) != kDownloadOk) {
        unlink(infoPath.String());
        return kNoInfoMessage;
    }

    Pass pass;
    pass.info = ReadAndRemove(infoPath.String());
    PrepareUpdateInfo(&pass.info);
    if (pass.info.IsEmpty())
        return kEmptyInfoMessage;
    pass.version = GetSection(pass.info, "version");
    if (!IsNewerVersion(pass.version, currentVersion))
        return kNoUpdateMessage;

    // Only what the publisher signed is shown as the publisher's.
    pass.offerSigned = VerifyOffer(options.publicKey, pass.info, UpdateKindName(kind), url);
    BString message(kUnsignedOfferMessage);
    BString page;
    if (pass.offerSigned) {
        message = GetSection(pass.info, "message");
        page = GetSection(pass.info, "webpage");
    }
    if (!IsWebPageUrl(page))
        page = "";
    AlertQuestion alert;
    UpgradeQuestion& question = options.question != nullptr ? *options.question : alert;
    switch (Ask(question, message, !page.IsEmpty())) {
    case Choice::kMoreInfo: {
        const char* const args[] = {page.String()};
        be_roster->Launch("text/html", 1, args);
        return nullptr;
    }
    case Choice::kCancel:
        return nullptr;
    case Choice::kUpgrade:
        break;
    }

    pass.filePath = TemporaryPath(tempFolder.String(), "upgradefile", self);
    pass.scriptPath = TemporaryPath(tempFolder.String(), "upgradescript", self);
    if (DownloadFile(GetSection(pass.info, "file").String(), pass.filePath.String(), true,
                     options.download) != kDownloadOk) {
        unlink(pass.filePath.String());
        return kNoFileMessage;
    }
    // The desktop's opener returns before the handler it starts has read the file, and a
    // script may leave work to others: the file stays until the next pass or the program's end.
    folder.Keep(pass.filePath);
    const BString script = GetSection(pass.info, "execute");
    return script.IsEmpty() ? LaunchInstaller(pass) : RunScript(pass, script);
}
