#include "framework/core/FRandomModule.h"

#include <cstdlib>
#include <random>

FRandomModule::FRandomModule(std::optional<std::uint32_t> seed)
    : FModule(ModuleLevel::k_random), m_random(seed ? *seed : std::random_device()())
{
    provide(m_random);
    std::srand(m_random.next());
}
