#include "Identity.h"

const AppIdentity& GetAppIdentity() {
    // The resource signature carries the maker's handle in lower case.
    static const AppIdentity identity{
        "application/x-vnd.orlind-Verbarium",    0, 9, 5, "development", 2, "Verbarium",
        "Verbarium (v0.9) - BeOS lookup utility"};
    return identity;
}
