#pragma once

#include <vector>

/// Adds the value to what has been seen unless it is the last seen already, so that each state is kept once as it
/// came; whether it was added.
template <class Value, class Seen>
bool noteChange(std::vector<Seen>& seen, const Value& value)
{
    if (!seen.empty() && seen.back() == value)
        return false;
    seen.emplace_back(value);
    return true;
}
