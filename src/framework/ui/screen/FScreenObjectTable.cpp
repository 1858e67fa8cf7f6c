#include "framework/ui/screen/FScreenObjectTable.h"

#include "framework/core/FDebug.h"

void FScreenObjectTable::add(ScreenFile::ObjectId id, Object object)
{
    const std::lock_guard lock(m_mutex);
    ++m_entries.try_emplace(id, Entry{std::move(object)}).first->second.count;
}

void FScreenObjectTable::remove(ScreenFile::ObjectId id)
{
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_entries.find(id); found != m_entries.end() && --found->second.count == 0)
        m_entries.erase(found);
}

bool FScreenObjectTable::contains(ScreenFile::ObjectId id) const
{
    const std::lock_guard lock(m_mutex);
    return m_entries.contains(id);
}

FScreenObjectTable::Object FScreenObjectTable::findObject(ScreenFile::ObjectId id) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        FDebug::Failure(FMessage::k_fileCorrupted).raise("Object {} is in no bank that is loaded", id);
    return found->second.object;
}

void FScreenObjectTable::failWrongKind(ScreenFile::ObjectId id)
{
    FDebug::Failure(FMessage::k_fileCorrupted).raise("Object {} is of the wrong kind", id);
}
