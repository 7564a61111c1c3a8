// BRoster: starting other programs. A MIME type opens the user's preferred application
// (xdg-open with the argument); an entry_ref starts the file itself when it is executable and
// otherwise opens it with xdg-open. The team id of the started process is returned in *team.
#pragma once

#include "Entry.h"
#include "SupportDefs.h"

class BMessage;

class BRoster {
public:
    status_t Launch(const char* mimeType, int argc, const char* const* args,
                    team_id* team = nullptr) const;
    status_t Launch(const entry_ref* ref, const BMessage* initialMessage = nullptr,
                    team_id* team = nullptr) const;
    status_t Launch(const entry_ref* ref, int argc, const char* const* args,
                    team_id* team = nullptr) const;
};

extern const BRoster* be_roster;
