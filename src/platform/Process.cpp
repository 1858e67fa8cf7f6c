#include "platform/Process.h"

#include "platform/Descriptor.h"

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace platform {

std::int64_t residentBytes()
{
    // Opened once: each open looks the path up again through the process's own folder, which costs several times
    // the read, and a read from the start makes the figures anew.
    static const Descriptor statm(open("/proc/self/statm", O_RDONLY | O_CLOEXEC));
    std::array<char, 128> text{};
    const ssize_t length = statm ? pread(statm.get(), text.data(), text.size(), 0) : -1;
    if (length <= 0)
        return 0;
    const char* const end = text.data() + length;
    std::int64_t totalPages = 0;
    std::int64_t residentPages = 0;
    const auto total = std::from_chars(text.data(), end, totalPages);
    if (total.ec != std::errc{} || total.ptr == end)
        return 0;
    std::from_chars(total.ptr + 1, end, residentPages);
    return residentPages * sysconf(_SC_PAGESIZE);
}

MemoryUse residentMemory()
{
    const std::int64_t current = residentBytes();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {current, std::max<std::int64_t>(current, usage.ru_maxrss * 1024)};
}

void shareOneHeap()
{
    mallopt(M_ARENA_MAX, 1);
    // Left to itself, the library serves such blocks from the heap once it has freed one that it had mapped, and the
    // room of a screen's pictures then stays resident after them: the pixels of a picture of 512 x 512 and more,
    // which go as its texture is made, and those textures. Fixing that size would also leave the one above
    // which the top of the heap is given back at its least, and the driver's buffers would be faulted in every frame;
    // the heap's room is given back at the changes of screen instead.
    constexpr int k_largeBlock = 1 << 20;
    constexpr int k_roomKeptOnTop = 16 << 20;
    mallopt(M_MMAP_THRESHOLD, k_largeBlock);
    mallopt(M_TRIM_THRESHOLD, k_roomKeptOnTop);
}

void returnFreeHeap()
{
    malloc_trim(0);
}

void lowerThreadPriority()
{
    constexpr int k_nicest = 19;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), k_nicest);
}

std::optional<std::string> runProgram(std::vector<std::string> command)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    const Descriptor reading(ends[0]);
    Descriptor writing(ends[1]);

    std::vector<char*> arguments(command.size() + 1);
    std::ranges::transform(command, arguments.begin(), [](std::string& word) { return word.data(); });
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writing.get(), STDOUT_FILENO);
    pid_t child = 0;
    const int error = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    writing = Descriptor();
    if (error != 0)
        return std::nullopt;

    std::string output;
    char buffer[16384];
    for (ssize_t count; (count = TEMP_FAILURE_RETRY(read(reading.get(), buffer, sizeof buffer))) > 0;)
        output.append(buffer, static_cast<std::size_t>(count));
    int status = 0;
    if (TEMP_FAILURE_RETRY(waitpid(child, &status, 0)) != child || status != 0)
        return std::nullopt;
    return output;
}

} // namespace platform
