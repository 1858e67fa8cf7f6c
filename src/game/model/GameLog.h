#pragma once

#include "framework/core/FLog.h"

/// The channel that the game, as opposed to the framework, writes on.
inline FLogChannel gameLog{"VLVO"};
