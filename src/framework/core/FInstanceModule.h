#pragma once

#include "framework/core/FProcessModule.h"
#include "platform/SingleInstance.h"

/// Keeps the program to one instance a user: a later start brings this one's window to the front, and ends.
class FInstanceModule final : public FModule, private FMainLoopListener {
public:
    FInstanceModule();

    /// False when the running instance has taken over and this one should end. A failure if it does not answer.
    bool claim(const std::string& commandLine);

private:
    void startHook() override;
    void stopHook() override;
    void onEventsPumped(int elapsedMs) override;

    platform::SingleInstance m_instance;
    int m_sincePollMs = 0;
};
