#include "contentc/banks/BankSet.h"

#include "contentc/banks/BankFile.h"

#include <algorithm>

namespace contentc {
namespace {

constexpr std::string_view k_frameworkScreen = "FScreen";

} // namespace

BankSet::BankSet(Project& project, const PreviewOptions* preview)
    : m_project(project), m_preview(preview), m_table(readBankTable(project.sources()))
{
}

void BankSet::setFolder(int number, std::string folder)
{
    if (!m_table.contains(number) || m_project.sources().files(folder).empty())
        Location().fail("there is no bank {}, or no source in '{}'", number, folder);
    m_table[number].folder = std::move(folder);
}

const Bank& BankSet::bank(int number, const Location& askedAt)
{
    if (m_banks.contains(number))
        return m_banks.at(number);
    if (!m_table.contains(number))
        askedAt.fail("unknown bank {}", number);
    if (!m_beingRead.insert(number).second)
        askedAt.fail("bank {} lies below itself", number);

    Bank result{m_table.at(number)};
    const auto addBelow = [&](const Bank* other) {
        if (std::ranges::find(result.below, other) == result.below.end())
            result.below.push_back(other);
    };
    for (const int lower : directlyBelow(result.entry)) {
        const Bank& other = bank(lower, result.entry.where);
        addBelow(&other);
        std::ranges::for_each(other.below, addBelow);
    }
    BankReader(m_project, m_ids, result, m_preview).read();
    return m_banks.emplace(number, std::move(result)).first->second;
}

void BankSet::readAll()
{
    for (const auto& [number, entry] : m_table) {
        if (!entry.folder.empty())
            bank(number);
    }
}

void BankSet::planFiles()
{
    for (const auto& [number, read] : m_banks)
        planBankFile(m_project.jobs(), read);
}

/// A shared bank is only ever loaded into a screen, so the shared banks of the lowest screen bank are there before it.
std::vector<int> BankSet::directlyBelow(const BankEntry& entry) const
{
    std::vector<int> numbers = entry.uses;
    numbers.insert(numbers.end(), entry.holds.begin(), entry.holds.end());
    bool baseIsKnown = !entry.ownsWidgets() || entry.base == k_frameworkScreen;
    for (const auto& [number, other] : m_table) {
        if (entry.ownsWidgets() && (entry.base == other.className || entry.base == other.layer)) {
            numbers.push_back(number);
            baseIsKnown = true;
        } else if (!entry.ownsWidgets() && other.base == k_frameworkScreen) {
            numbers.insert(numbers.end(), other.uses.begin(), std::ranges::find(other.uses, entry.number));
        }
    }
    if (!baseIsKnown)
        entry.where.fail("no bank lies under a class '{}'", entry.base);
    return numbers;
}

void planBanks(Project& project)
{
    BankSet banks(project);
    banks.readAll();
    banks.planFiles();
}

} // namespace contentc
