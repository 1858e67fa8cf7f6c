#include "framework/core/FModule.h"

#include "framework/core/FDebug.h"

FModule::~FModule()
{
    for (const auto withdraw : m_withdrawals)
        withdraw();
}

void failMissingService(const char* caller)
{
    FDebug::Failure().raise("No module provides {}", caller);
}
