#include "contentc/art/Lettering.h"

#include "contentc/art/FontFace.h"
#include "framework/core/FString.h"
#include "game/model/Money.h"

#include <cmath>
#include <regex>

namespace contentc {
namespace {

/// The characters of a text node, with the entities that the markup may use put back.
std::string unescaped(std::string text)
{
    for (const auto& [entity, letter] :
         {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}}) {
        for (std::size_t at = text.find(entity); at != text.npos; at = text.find(entity, at + 1))
            text.replace(at, std::string_view(entity).size(), letter);
    }
    return text;
}

double widthOf(const std::wstring& text, const FontFace& face, double spacing)
{
    double width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += face.advance(text[i]) + (i + 1 < text.size() ? face.kerning(text[i], text[i + 1]) + spacing : 0);
    }
    return width;
}

} // namespace

void checkLettering(const std::string& document, Language language, const Location& where)
{
    static const std::regex textNode(R"(<text[^>]*>([^<]*)</text>)");
    for (std::sregex_iterator node(document.begin(), document.end(), textNode), end; node != end; ++node) {
        const std::wstring text = FString::fromUtf8(unescaped((*node)[1].str()));
        if (const auto amount = misspeltAmount(language, text))
            where.fail("the drawn \"{}\" writes the amount \"{}\" as the language does not", FString::toUtf8(text),
                       FString::toUtf8(*amount));
    }

    // What `words` writes when it is given room: the room, its group with the type, and the text.
    static const std::regex roomed(R"re(<desc data-room="([\d.]+)"/>\s*<g font-family="([^"]+)" font-weight="(\d+)" )re"
                                   R"re(font-size="([\d.]+)"[^>]*letter-spacing="([-\d.]+)"[^>]*)re"
                                   R"re(stroke-width="([\d.]+)"[^>]*>\s*<text[^>]*>([^<]*)</text>)re");
    for (std::sregex_iterator found(document.begin(), document.end(), roomed), end; found != end; ++found) {
        const auto number = [&](int group) { return std::stod((*found)[group].str()); };
        const std::string words = unescaped((*found)[7].str());
        const FontFace face((*found)[2].str(), std::stoi((*found)[3].str()), number(4));
        const double width = widthOf(FString::fromUtf8(words), face, number(5)) + number(6);
        if (width > number(1))
            where.fail("\"{}\" is {} wide, and its room {}", words, std::lround(width), number(1));
    }
}

} // namespace contentc
