#include "contentc/banks/Wording.h"

#include "contentc/art/Fonts.h"
#include "framework/core/FString.h"

#include <fmt/core.h>

#include <algorithm>
#include <regex>
#include <set>

namespace contentc {
namespace {

std::set<std::string_view> placeholdersOf(std::string_view text)
{
    std::set<std::string_view> names;
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1))
        names.insert(text.substr(open, text.find('}', open) - open));
    return names;
}

bool hasWords(std::string_view text)
{
    bool inPlaceholder = false;
    int run = 0;
    for (const char character : FString::toLower(text)) {
        inPlaceholder = character == '{' || (inPlaceholder && character != '}');
        run = !inPlaceholder && character >= 'a' && character <= 'z' ? run + 1 : 0;
        if (run > 1)
            return true;
    }
    return false;
}

Localized asWritten(const Node& line, std::span<const std::string> arguments)
{
    if (arguments.size() > 2)
        line.fail("one text too many: '{}'", arguments[2]);
    if (arguments.size() == 2)
        return {arguments[0], arguments[1]};
    if (arguments.size() == 1 && (!hasWords(arguments[0]) || arguments[0].find("[[") != std::string::npos))
        return Localized::split(arguments[0], line.where);

    const Node* english = line.findChild("en");
    const Node* french = line.findChild("fr");
    if (!english || !french)
        line.fail("missing translation: give the English text and then the French");
    english->expect(1, 1, "say");
    french->expect(1, 1, "say");
    return {english->word(0), french->word(0)};
}

void checkLetters(const Node& line, const std::string& text)
{
    // A letter of four bytes in UTF-8 lies beyond every font of the game.
    if (const auto beyond = std::ranges::find_if(text, [](unsigned char byte) { return byte >= 0xF0; });
        beyond != text.end())
        line.fail("the fonts lack a glyph for '{}'", std::string_view(beyond, std::min(text.end(), beyond + 4)));
    for (const wchar_t letter : FString::fromUtf8(text)) {
        if (letter == L'\\')
            line.fail("a text cannot hold a backslash");
        if (letter != L'\n' && !isGameLetter(letter))
            line.fail("the fonts lack a glyph for '{}'", FString::toUtf8({&letter, 1}));
    }
}

std::string withFrenchSpaces(std::string text)
{
    for (const std::string_view mark : {"?", "!", ":", ";", "»", "%", "$"})
        text = FString::replaceAll(std::move(text), fmt::format(" {}", mark), fmt::format("\u00A0{}", mark));
    // The groups of a figure, "10 000", stay on one line.
    static const std::regex groupSpace(R"((\d) (?=\d{3}(?!\d)))");
    text = std::regex_replace(text, groupSpace, "$1\u00A0");
    // And so does a figure with the short unit after it, "50 cc".
    static const std::regex unitSpace(R"((\d) (?=(?:cc|cm|mm|km|kg|ml)\b))");
    text = std::regex_replace(text, unitSpace, "$1\u00A0");
    return FString::replaceAll(std::move(text), "« ", "«\u00A0");
}

} // namespace

Localized readWording(const Node& line, std::span<const std::string> arguments)
{
    const Localized text = asWritten(line, arguments);
    if (text.english.empty() != text.french.empty())
        line.fail("missing translation: one language's text is empty");
    if (placeholdersOf(text.english) != placeholdersOf(text.french))
        line.fail("the placeholders differ between the languages");
    // "a" or "an" cannot agree with every value a placeholder takes: an 8, but a 7.
    static const std::regex articleBefore(R"((^|[^A-Za-z])[Aa]n? \{)");
    if (std::regex_search(text.english, articleBefore))
        line.fail("an English article before a placeholder cannot agree with every value: \"{}\"", text.english);
    checkLetters(line, text.english);
    checkLetters(line, text.french);
    return {text.english, withFrenchSpaces(text.french)};
}

Localized spokenWording(const Node& line, std::span<const std::string> arguments)
{
    Localized words = asWritten(line, arguments);
    if (arguments.empty())
        words = {line.child("en").option("say", words.english), line.child("fr").option("say", words.french)};
    if (hasPlaceholder(words))
        line.fail("a voice cannot read a placeholder: give its 'en' and 'fr' lines a say=\"...\"");
    checkForGaps(line, words);
    return {FString::replaceAll(words.english, "\n", " "), FString::replaceAll(words.french, "\n", " ")};
}

void checkForGaps(const Node& line, const Localized& text)
{
    for (const Language language : k_languages) {
        const std::string& written = text.in(language);
        // A pause, "and the price is ... $500", is not a gap.
        static const std::regex spaceTooMany(R"(^ | $|  | \.(?!\.)| ,)");
        const bool gap = std::regex_search(written, spaceTooMany);
        if (gap)
            line.fail("\"{}\" has a gap: give each of its texts in both languages, and no space too many", written);
    }
}

bool hasPlaceholder(const Localized& text)
{
    return !placeholdersOf(text.english).empty() || !placeholdersOf(text.french).empty();
}

} // namespace contentc
