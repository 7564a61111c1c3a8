// The text shown by the About command.
#pragma once

#include "String.h"

BString AboutText();
