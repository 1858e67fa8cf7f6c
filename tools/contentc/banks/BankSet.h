#pragma once

#include "contentc/banks/BankReader.h"

namespace contentc {

/// The banks of the game. Each is read when it is first asked for, after those that lie below it.
class BankSet final {
public:
    explicit BankSet(Project& project, const PreviewOptions* preview = nullptr);

    const std::map<int, BankEntry>& table() const { return m_table; }
    /// Before the bank is read.
    void setFolder(int number, std::string folder);
    /// A bank without a folder is empty.
    const Bank& bank(int number, const Location& askedAt = {});
    /// Reads every bank that has a folder.
    void readAll();
    /// Those read so far.
    const std::map<int, Bank>& banks() const { return m_banks; }

    /// Adds the jobs that write the screen files of the banks read so far.
    void planFiles();

private:
    std::vector<int> directlyBelow(const BankEntry& entry) const;

    Project& m_project;
    const PreviewOptions* m_preview;
    std::map<int, BankEntry> m_table;
    std::map<int, Bank> m_banks;
    std::set<int> m_beingRead;
    ObjectIds m_ids;
};

void planBanks(Project& project);

} // namespace contentc
