#pragma once

#include "framework/media/FPixmap.h"
#include "framework/ui/screen/ScreenBank.h"

#include <vector>

/// What the loading screen shows, held from one of its visits to the next: its bank stays loaded, and the pictures of
/// its images stay decoded and on the device. It comes up at every change of screen, and would decode them each time.
class LoadingLook final {
public:
    explicit LoadingLook(const FScreen& screen);
    ~LoadingLook();
    LoadingLook(const LoadingLook&) = delete;
    LoadingLook& operator=(const LoadingLook&) = delete;

private:
    BankHolder m_bank;
    std::vector<FHandle<FPixmap>> m_pictures;
};
