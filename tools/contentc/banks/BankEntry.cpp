#include "contentc/banks/BankEntry.h"

#include "framework/core/FString.h"

namespace contentc {
namespace {

constexpr std::string_view k_folder = "screens/";
constexpr int k_lastBank = 80;

std::vector<int> bankNumbers(const Node& line, std::string_view key)
{
    std::vector<int> numbers;
    for (const std::string& item : line.listOption(key))
        numbers.push_back(static_cast<int>(line.toNumber(item)));
    return numbers;
}

BankEntry readEntry(const Node& line)
{
    if (line.keyword != "bank")
        line.fail("unknown keyword '{}'", line.keyword);
    line.expect(1, 2, "on under uses holds");
    BankEntry entry{.number = line.integer(0),
                    .className = line.arguments.size() > 1 ? line.word(1) : "",
                    .base = line.option("on", ""),
                    .uses = bankNumbers(line, "uses"),
                    .holds = bankNumbers(line, "holds"),
                    .where = line.where};
    entry.layer = line.option("under", FString::replaceAll(entry.className, "Binding", ""));
    if (entry.number < 1 || entry.number > k_lastBank)
        line.fail("banks are numbered from 1 to {}", k_lastBank);
    return entry;
}

} // namespace

std::map<int, BankEntry> readBankTable(Sources& sources)
{
    std::map<int, BankEntry> table;
    for (const Node& library : sources.read(std::string(k_folder) + "banks.vlv")) {
        for (const Node& line : library.children) {
            if (!table.emplace(line.integer(0), readEntry(line)).second)
                line.fail("bank {} is listed twice", line.integer(0));
        }
    }
    for (const std::string& folder : sources.folders(std::string(k_folder))) {
        const auto found = table.find(FString::parse<int>(folder.substr(k_folder.size(), 3)).value_or(0));
        if (found == table.end())
            Location().fail("the name of '{}' does not start with the three digits of a bank in banks.vlv", folder);
        if (!found->second.folder.empty())
            found->second.where.fail("this bank has two folders: '{}' and '{}'", found->second.folder, folder);
        found->second.folder = folder;
    }
    return table;
}

} // namespace contentc
