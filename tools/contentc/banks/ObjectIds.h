#pragma once

#include "contentc/source/Location.h"
#include "framework/ui/screen/ScreenFile.h"

#include <map>

namespace contentc {

/// Gives out object ids, which are unique over all banks. Sources may choose those below `k_firstAutomatic`. Each bank
/// has a range of its own for the rest: objects that its binding fetches count up from the bottom and the others down
/// from the top, so that neither new art nor another bank ever changes a binding.
class ObjectIds final {
public:
    static constexpr int k_firstAutomatic = 4400;

    ScreenFile::ObjectId claim(int id, const Location& where);
    ScreenFile::ObjectId nextNamed(int bank, const Location& where);
    ScreenFile::ObjectId nextUnnamed(int bank, const Location& where);

private:
    std::map<int, Location> m_claimed;
    std::map<int, int> m_namedCounts;
    std::map<int, int> m_unnamedCounts;
    int m_spareCount = 0;
};

} // namespace contentc
