#pragma once

#include "framework/core/FDebug.h"
#include "framework/files/FXmlSerializer.h"

#include <functional>
#include <optional>
#include <system_error>

/// One of the user's XML files, with the ".crc" file that vouches for it.
///
/// Two files cannot be replaced in one step, so a write first copies the last good content to a second pair,
/// "<stem>.previous", and a read falls back on that pair when the first does not verify. Wherever a write is cut
/// off, one of the pairs is whole. A file that could not be used is never overwritten but renamed
/// "<stem>.damaged<n>.xml", or copied there when it is a link, which stays; only the newest few of those are kept. A
/// file that cannot even be opened is not damaged, and is left alone. Reading removes the drafts of writes that were
/// cut off, and any older copies.
class CheckedFile {
public:
    /// Replaces one file in one step, or throws std::system_error. It allows no more than the file at `likePath`
    /// does, if there is one.
    using Replace = std::function<void(const std::string& path, ByteView content, const std::string& likePath)>;

    /// `stem` is the path without its extension.
    explicit CheckedFile(std::string stem, Replace replace = replaceOnDisk);

    /// The record in the newest pair that verifies and can be read.
    template <class Record>
    std::optional<Record> read()
    {
        std::optional<Record> record;
        if (!readWith([&record](FXmlSerializer& xml) { record.emplace().serialize(xml); }))
            record.reset();
        return record;
    }

    /// A failure when it cannot be written; what was there can then still be read.
    template <class Record>
    void write(Record& record)
    {
        FXmlSerializer xml;
        record.serialize(xml);
        writeText(xml.toString());
    }

    /// Why the last write failed: none when it succeeded.
    std::error_code writeError() const { return m_writeError; }
    /// The newest file, as the player would look for it.
    std::string path() const { return m_stem + ".xml"; }

    /// Whether a checksum holds for either pair.
    bool verify() const;

    /// Whether the last read found files but could use neither pair.
    bool foundOnlyDamaged() const { return m_foundOnlyDamaged; }

    /// A file that is there but cannot be opened or read, and why.
    struct Unreadable {
        std::string path;
        std::error_code cause;
    };
    /// The first such file that the last read met. It is not damaged: nothing is set aside, and until a read finds
    /// every file readable, a write leaves all as it is.
    const std::optional<Unreadable>& unreadable() const { return m_unreadable; }
    /// Renames both pairs as damaged copies, so that they are kept whatever is written next. Throws
    /// std::system_error.
    void setAsideBoth();

    static void replaceOnDisk(const std::string& path, ByteView content, const std::string& likePath);

private:
    bool readWith(const std::function<void(FXmlSerializer&)>& parse);
    void writeText(const std::string& text);
    /// Each file of the pair allows no more than the same file of `likeStem`'s pair does.
    void writePair(const std::string& stem, const std::string& text, const std::string& likeStem = {}) const;
    void setAside(const std::string& stem) const;
    /// Renames the file at `path` to `aside`, or, when it is a link to a file, copies that file's content there.
    void setAsideFile(const std::string& path, const std::string& aside) const;
    /// Whether the pair is made of links whose content a damaged copy holds already.
    bool isKeptAside(const std::string& stem) const;
    void removeOldDamagedCopies() const;
    void removeLeftovers() const;

    std::string m_stem;
    std::string m_previousStem;
    Replace m_replace;
    std::optional<std::string> m_lastGood;
    bool m_newestIsGood = false;
    bool m_foundOnlyDamaged = false;
    std::optional<Unreadable> m_unreadable;
    std::error_code m_writeError;
    /// Whether the folder was there when the files were last read or written. Only a folder never seen is made.
    bool m_folderWasThere = false;
};
