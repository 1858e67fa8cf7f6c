#include "platform/Process.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace platform {

MemoryUse residentMemory()
{
    std::int64_t totalPages = 0;
    std::int64_t residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    const std::int64_t current = residentPages * sysconf(_SC_PAGESIZE);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {current, std::max<std::int64_t>(current, usage.ru_maxrss * 1024)};
}

void lowerThreadPriority()
{
    constexpr int k_nicest = 19;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), k_nicest);
}

} // namespace platform
