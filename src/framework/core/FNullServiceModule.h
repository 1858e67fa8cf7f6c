#pragma once

#include "framework/core/FModule.h"

/// Holds the place of a service that only other platforms have. It is there, and does nothing.
class FNullServiceModule final : public FModule {
public:
    FNullServiceModule() : FModule(ModuleLevel::k_idle) { provide(*this); }
};
