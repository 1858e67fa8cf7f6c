#pragma once

#include "contentc/source/Sources.h"

namespace contentc {

/// A line of `content/screens/banks.vlv`: a bank's binding class and its place among the others.
struct BankEntry {
    int number = 0;
    /// Empty for a bank that is only held.
    std::string className;
    /// The class that a screen's binding derives from; empty for a bank that builds no widgets.
    std::string base;
    /// The hand-written class over the binding, by which other banks name it as their base.
    std::string layer;
    std::vector<int> uses;
    std::vector<int> holds;
    /// The folder of its sources; empty until somebody writes the bank.
    std::string folder;
    Location where;

    bool ownsWidgets() const { return !base.empty(); }
};

/// By number.
std::map<int, BankEntry> readBankTable(Sources& sources);

} // namespace contentc
