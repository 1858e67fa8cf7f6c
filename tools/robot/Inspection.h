#pragma once

#include <string>
#include <vector>

class FWidget;

/// What a person could read and press on a screen.
struct Inspection {
    static Inspection of(FWidget& root);

    /// Differs whenever a text or the set of live buttons does.
    std::string signature;
    /// Texts that still hold a placeholder, write an amount as the language does not, or do not fit their label.
    std::vector<std::string> faults;
};
