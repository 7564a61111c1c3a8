/*
 * Polls for the team until the lookup fails, sleeping 500,000 microseconds between tries.
 */
#include "update/WaitForTeam.h"

#include "OS.h"

void WaitForTeam(team_id team) {
    team_info info;
    while (get_team_info(team, &info) == B_OK)
        snooze(500000);
}
