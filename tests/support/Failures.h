#pragma once

#include "framework/core/FDebug.h"

#include <gmock/gmock.h>

/// EXPECT_THAT([&] { load(damaged); }, failsWith("logo.png"));
inline auto failsWith(const std::string& text)
{
    return testing::ThrowsMessage<FDebug::LoomcraftException>(testing::HasSubstr(text));
}
