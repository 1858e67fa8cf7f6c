#pragma once

#include "framework/core/FCallQueue.h"
#include "framework/core/FModule.h"

/// Provides the call queue, as the application does. The test replays it.
class CallQueueModule final : public FModule {
public:
    CallQueueModule() { provide(queue); }

    FCallQueue queue;
};
