#pragma once

#include "contentc/banks/BankSet.h"

namespace contentc {

/// Writes the C++ class that binds a bank. Ids and keys are all in the source file, so that a header changes only
/// when a member comes or goes.
class BindingWriter final {
public:
    /// `headers` says where each class of the program is declared, by its name.
    BindingWriter(const Bank& bank, const std::map<int, BankEntry>& table,
                  const std::map<std::string, std::string>& headers);

    std::string header() const;
    std::string source() const;

private:
    std::string banner() const;
    std::string includes() const;
    std::string bases() const;
    std::vector<std::string> partBindings() const;
    std::string initializer(const BindingMember& member) const;
    std::string fetch(const BindingMember& member, int index) const;
    std::string reloadFunction() const;
    std::string usedClass(int bank) const;

    const Bank& m_bank;
    const BankEntry& m_entry;
    const std::map<int, BankEntry>& m_table;
    const std::map<std::string, std::string>& m_headers;
};

/// Writes "bindings/<class>.h" and ".cpp" under `outFolder` for every bank that has a folder, and leaves alone the
/// files that would not change. The classes that they name are looked for under `sourceFolder`.
void writeBindings(Project& project, const std::string& sourceFolder, const std::string& outFolder);

} // namespace contentc
