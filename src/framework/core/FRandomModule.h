#pragma once

#include "framework/core/FModule.h"
#include "framework/core/FRandom.h"

#include <optional>

/// Provides the program's one FRandom.
class FRandomModule final : public FModule {
public:
    /// Without a seed, one is taken from the system's entropy.
    explicit FRandomModule(std::optional<std::uint32_t> seed = {});

private:
    FRandom m_random;
};
