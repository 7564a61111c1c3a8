/*
 * Supplies the update host and public key set by the build, and joins that host with a fixed path
 * for each kind of update; compilation stops when either setting is undefined.
 */
#include "update/UpdateConfig.h"

#if !defined(VERBARIUM_UPDATE_HOST) || !defined(VERBARIUM_UPDATE_PUBLIC_KEY)
#error "update/UpdateBuild.cmake gives this file the update host and the public key"
#endif

namespace {

BString UpdateUrl(const char* path) {
    BString url("http://");
    url << VERBARIUM_UPDATE_HOST << path;
    return url;
}

} // namespace

const char* UpdateKindName(UpdateKind kind) {
    return kind == UpdateKind::kProgram ? "program" : "library";
}

const char* UpdatePublicKey() {
    return VERBARIUM_UPDATE_PUBLIC_KEY;
}

BString ProgramUpdateUrl() {
    return UpdateUrl("/Verbarium/update");
}

BString LibraryUpdateUrl() {
    return UpdateUrl("/Verbarium/update.xml");
}
