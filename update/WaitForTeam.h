// Waiting for a launched installer or script to end.
#pragma once

#include "SupportDefs.h"

// Returns once no team with that id exists, looking every half second; no time limit.
void WaitForTeam(team_id team);
