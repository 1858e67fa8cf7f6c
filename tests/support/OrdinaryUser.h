#pragma once

#include <functional>
#include <string>

/// The superuser may open any file, whatever its mode. The part of a test that must meet files that cannot be opened
/// runs in a child process that is an ordinary user, to whom `folder` and all in it is handed first:
///
///     EXPECT_EXIT(asOrdinaryUser(home.path(), [&] { ... }), testing::ExitedWithCode(0), "");
///
/// The child's temporary folders are made in `folder`. It ends with exit code 0 when the call added no failure to the
/// test, else with 1.
[[noreturn]] void asOrdinaryUser(const std::string& folder, const std::function<void()>& call);
