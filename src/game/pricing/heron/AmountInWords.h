#pragma once

#include "framework/core/FMessageTable.h"

#include <string>

/// An amount of 0 to 9999 as it is written on a cheque; 0 has no words. Most words bring a space with them, so the
/// text may end in one.
std::wstring amountInWords(Language language, int amount);
