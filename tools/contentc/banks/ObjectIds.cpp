#include "contentc/banks/ObjectIds.h"

namespace contentc {
namespace {

constexpr int k_namedPerBank = 520;
constexpr int k_unnamedPerBank = 180;
constexpr int k_lastId = 0xFFFF;

constexpr int firstIdOf(int bank)
{
    return ObjectIds::k_firstAutomatic + (bank - 1) * (k_namedPerBank + k_unnamedPerBank);
}

/// What is left over serves the few banks that outgrow their range.
constexpr int k_firstSpare = firstIdOf(81);

} // namespace

ScreenFile::ObjectId ObjectIds::claim(int id, const Location& where)
{
    if (id < 1 || id >= k_firstAutomatic)
        where.fail("an id of your own is from 1 to {}", k_firstAutomatic - 1);
    if (const auto [first, isNew] = m_claimed.emplace(id, where); !isNew)
        where.fail("duplicate id {}: {} has it too", id, first->second.outermost().text());
    return static_cast<ScreenFile::ObjectId>(id);
}

ScreenFile::ObjectId ObjectIds::nextNamed(int bank, const Location& where)
{
    const int index = m_namedCounts[bank]++;
    return index < k_namedPerBank ? static_cast<ScreenFile::ObjectId>(firstIdOf(bank) + index)
                                  : nextUnnamed(bank, where);
}

ScreenFile::ObjectId ObjectIds::nextUnnamed(int bank, const Location& where)
{
    const int index = m_unnamedCounts[bank]++;
    const int id = index < k_unnamedPerBank ? firstIdOf(bank + 1) - 1 - index : k_firstSpare + m_spareCount++;
    if (id > k_lastId)
        where.fail("there are no object ids left");
    return static_cast<ScreenFile::ObjectId>(id);
}

} // namespace contentc
