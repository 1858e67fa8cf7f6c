#include "support/OrdinaryUser.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

/// Whom a system without another user still has.
constexpr uid_t k_nobody = 65534;

} // namespace

void asOrdinaryUser(const std::string& folder, const std::function<void()>& call)
{
    if (geteuid() == 0) {
        // The superuser's temporary folder may be one that only it can write in. The child's temporary folders go
        // in the folder handed to it, and go with it.
        const std::string temporary = folder + "/.temporary";
        std::filesystem::create_directory(temporary);
        setenv("TMPDIR", temporary.c_str(), 1);
        bool handedOver = lchown(folder.c_str(), k_nobody, k_nobody) == 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            handedOver = handedOver && lchown(entry.path().c_str(), k_nobody, k_nobody) == 0;
        if (!handedOver || setgroups(0, nullptr) != 0 || setgid(k_nobody) != 0 || setuid(k_nobody) != 0) {
            std::perror("Cannot become an ordinary user");
            _exit(2);
        }
    }
    call();
    std::fflush(nullptr);
    _exit(testing::Test::HasFailure() ? 1 : 0);
}
