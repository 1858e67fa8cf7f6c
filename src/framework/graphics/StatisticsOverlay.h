#pragma once

#include "framework/core/FMemoryManager.h"

#include <string>

class FRenderer;

/// The memory figures in the picture's top-left corner. They have letters of their own, so that they need no archive.

std::string statisticsText(const FMemoryManager::Figures& figures, int framesPerSecond);
void drawStatistics(FRenderer& renderer, const std::string& text);
