#include "contentc/source/Location.h"

namespace contentc {

std::string Location::text() const
{
    return file ? fmt::format("{}:{}", *file, line) : "contentc";
}

std::string Location::report(std::string_view cause) const
{
    std::string result = fmt::format("{}: error: {}", text(), cause);
    for (const Location* from = caller.get(); from; from = from->caller.get())
        result += fmt::format("\n{}: note: called from here", from->text());
    return result;
}

} // namespace contentc
