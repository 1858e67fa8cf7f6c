#pragma once

#include "framework/core/FMessageTable.h"
#include "framework/core/FModule.h"
#include "framework/files/FFileEntry.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class FResourceLoadListener;

/// A file being read on the file module's thread. Its listener hears once how the read ended, unless the read is
/// cancelled first; the bytes wait here for it.
class FPendingRead {
public:
    explicit FPendingRead(FResourceLoadListener& listener) : m_listener(&listener) {}

    /// From its return on, the listener is neither called nor being called.
    void cancel();
    /// What was read, for the listener while it hears of it; empty after a failed read.
    Bytes takeBytes();

private:
    friend class FFileModule;
    void finish(std::optional<Bytes> bytes);

    std::mutex m_mutex;
    FResourceLoadListener* m_listener;
    Bytes m_bytes;
};

/// Finds the game's files by name, whatever their case or the direction of their slashes. What is mounted later
/// lies over what was mounted earlier. A name that tries to climb out of the data is a failure. Any thread may ask.
class FFileModule final : public FModule {
public:
    /// Starts with no files.
    FFileModule();
    /// At start, mounts the product's main archive, then that of the language, then the patch archives.
    explicit FFileModule(Language language);
    /// Waits for the reads that it has begun.
    ~FFileModule() override;

    void mountArchive(const std::string& path);
    void mount(const FFileHandle& file);

    /// Null when there is no such file.
    FFileHandle findFile(std::string_view name) const;
    /// The files whose whole name fits a pattern in which '*' stands for any characters, in order of name.
    std::vector<FFileHandle> findFiles(std::string_view pattern) const;

    /// These fail when there is no such file.
    FFileHandle getFile(std::string_view name) const;
    FStreamHandle openFile(std::string_view name) const { return getFile(name)->open(); }
    Bytes readFile(std::string_view name) const { return openFile(name)->readAll(); }
    /// Reads the whole file on the module's own thread, one read after another, and tells the read's listener,
    /// there, how it went. A missing file is an error of the read.
    void readInBackground(std::string_view name, std::shared_ptr<FPendingRead> pending) const;

    /// False for a name that is absolute or has ".." among its folders.
    static bool staysInsideData(std::string_view name);

private:
    void startHook() override;

    std::optional<Language> m_language;
    void readInTurn() const;

    mutable std::mutex m_mutex;
    std::map<std::string, FFileHandle> m_files;
    /// Started by the first read in the background.
    mutable std::thread m_reader;
    mutable std::mutex m_readsLock;
    mutable std::condition_variable m_readsWaiting;
    mutable std::deque<std::function<void()>> m_reads;
    mutable bool m_stopping = false;
};
