#pragma once

#include <chrono>
#include <ctime>

/// Each measurement runs in a process of its own and prints its figures as lines of "name value".

void measureBareWindow();
void measureFirstFrame();
/// The robot plays what `play` names, as on its command line.
void measurePlay(const char* play);

/// Since the process started, or nearly.
inline double wallMs()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Of all threads, those of the software driver included.
inline double cpuMs()
{
    return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}
