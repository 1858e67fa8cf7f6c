#pragma once

#include "framework/files/FInStreambuf.h"

#include <functional>
#include <string>

/// In lower case and with its dot; empty when the name has none.
std::string extensionOf(std::string_view name);

/// One file of the game's data.
class FFileEntry {
public:
    FFileEntry(std::string name, std::function<FStreamHandle()> open) : m_name(std::move(name)), m_open(std::move(open))
    {
    }

    /// The whole path, as its archive spells it.
    const std::string& name() const { return m_name; }
    std::string extension() const { return extensionOf(m_name); }
    /// A new stream, at its start. Any thread may open.
    FStreamHandle open() const { return m_open(); }

private:
    std::string m_name;
    std::function<FStreamHandle()> m_open;
};

using FFileHandle = FHandle<const FFileEntry>;

FFileHandle makeMemoryFile(std::string name, Bytes content);
