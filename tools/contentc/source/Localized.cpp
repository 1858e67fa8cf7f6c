#include "contentc/source/Localized.h"

namespace contentc {

Localized Localized::split(std::string_view text, const Location& where)
{
    Localized result;
    for (;;) {
        const std::size_t open = text.find("[[");
        result.english += text.substr(0, open);
        result.french += text.substr(0, open);
        if (open == std::string_view::npos)
            return result;
        const std::size_t bar = text.find('|', open);
        const std::size_t close = text.find("]]", open);
        if (close == std::string_view::npos || bar > close)
            where.fail("missing translation: write [[English|French]]");
        result.english += text.substr(open + 2, bar - open - 2);
        result.french += text.substr(bar + 1, close - bar - 1);
        text.remove_prefix(close + 2);
    }
}

} // namespace contentc
