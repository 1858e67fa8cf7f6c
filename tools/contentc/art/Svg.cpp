#include "contentc/art/Svg.h"

#include "contentc/source/Parser.h"
#include "contentc/source/Sources.h"

#include <algorithm>
#include <regex>
#include <set>

namespace contentc {
namespace {

constexpr std::size_t npos = std::string_view::npos;

/// The end tags for the elements that the text leaves open, innermost first.
std::string endTags(std::string_view text)
{
    std::vector<std::string_view> open;
    for (std::size_t start = text.find('<'); start != npos; start = text.find('<', start + 1)) {
        const std::string_view tag = text.substr(start + 1, text.find('>', start) - start - 1);
        if (tag.starts_with('/') && !open.empty())
            open.pop_back();
        else if (!tag.empty() && isNameStart(tag[0]) && !tag.ends_with('/'))
            open.push_back(tag.substr(0, tag.find(' ')));
    }
    std::string tags;
    for (; !open.empty(); open.pop_back())
        tags += fmt::format("</{}>", open.back());
    return tags;
}

/// Fails when the line closes another element than the last one that it opened, which the SVG reader would only blame
/// on the whole picture. An end tag with nothing open before it on the line closes the element of a line above.
void checkEndTags(const Node& line)
{
    const std::string_view text = line.raw;
    const auto nameIn = [](std::string_view tag) { return tag.substr(0, tag.find_first_of(" \t\r\n/")); };
    std::vector<std::string_view> open;
    for (std::size_t start = text.find('<'); start != npos; start = text.find('<', start + 1)) {
        const std::string_view tag = text.substr(start + 1, text.find('>', start) - start - 1);
        if (tag.starts_with('/') && !open.empty()) {
            if (nameIn(tag.substr(1)) != open.back())
                line.fail("'</{}>' closes '<{}>'", nameIn(tag.substr(1)), open.back());
            open.pop_back();
        } else if (!tag.empty() && isNameStart(tag[0]) && !tag.ends_with('/')) {
            open.push_back(nameIn(tag));
        }
    }
}

/// Fails where the SVG reader would only blame the whole picture, by a column of its own document: at a quotation left
/// open in a tag, a tag begun inside another, or an ampersand that begins no reference.
void checkTagSyntax(const Node& line)
{
    static const std::regex reference(R"(&(#[0-9]+|#x[0-9A-Fa-f]+|[A-Za-z][A-Za-z0-9]*);)");
    const std::string_view text = line.raw;
    char quote = 0;
    bool inTag = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char character = text[at];
        if (character == '&' &&
            !std::regex_search(text.begin() + at, text.end(), reference, std::regex_constants::match_continuous))
            line.fail("write '&amp;' for an '&' in a drawing");
        if (quote) {
            quote = character == quote ? 0 : quote;
        } else if (inTag && (character == '"' || character == '\'')) {
            quote = character;
        } else if (character == '<' && text.substr(at).starts_with("<!--")) {
            at = std::min(text.find("-->", at), text.size());
        } else if (character == '<' && inTag) {
            line.fail("a tag begins inside another: end the first with '>', or write '&lt;' for a '<' in a text");
        } else if (character == '<' || character == '>') {
            inTag = character == '<';
        }
    }
    if (quote)
        line.fail("a quotation in a tag is never closed");
}

/// The innermost of the drawing lines whose own markup holds the text.
const Node* lineHolding(std::span<const Node> lines, std::string_view text)
{
    for (const Node& line : lines) {
        if (const Node* inner = lineHolding(line.children, text))
            return inner;
        if (line.keyword == Node::k_markup && line.raw.find(text) != npos)
            return &line;
    }
    return nullptr;
}

std::string fileMarkup(const Node& line, const Sources& sources)
{
    line.expect(1, 1, "at scale");
    const std::string text = sources.text(sources.resolve(line.word(0), line.where));
    const std::size_t start = text.find("<svg");
    if (start == npos)
        line.fail("'{}' is not an SVG file", line.word(0));
    const std::vector<double> at = line.numbersOption("at", {0, 0});
    return fmt::format(R"svg(<g transform="translate({} {}) scale({})">{}</g>)svg", at[0], at[1],
                       line.numberOption("scale", 1), text.substr(start));
}

/// The names that follow each `prefix` in the text.
std::vector<std::string> namesAfter(std::string_view text, std::string_view prefix)
{
    std::vector<std::string> names;
    for (std::size_t at = text.find(prefix); at != npos; at = text.find(prefix, at)) {
        at += prefix.size();
        names.emplace_back(text.substr(at, text.find_first_of("\")", at) - at));
    }
    return names;
}

} // namespace

bool isDrawing(const Node& line)
{
    return line.keyword == Node::k_markup || line.keyword == "svg";
}

std::string markupOf(std::span<const Node> lines, const Sources& sources)
{
    std::string markup;
    for (const Node& line : lines) {
        if (line.keyword == "svg")
            markup += fileMarkup(line, sources);
        if (line.keyword != Node::k_markup)
            continue;
        for (const Node& child : line.children) {
            if (!isDrawing(child))
                child.fail("unknown template '{}' in a drawing", child.keyword);
        }
        checkTagSyntax(line);
        checkEndTags(line);
        markup += line.raw + markupOf(line.children, sources);
        const Node* next = &line + 1;
        if (next == lines.data() + lines.size() || !next->raw.starts_with("</"))
            markup += endTags(line.raw);
    }
    return markup;
}

void SvgKit::addDefinitions(std::span<const Node> lines, const Sources& sources)
{
    for (const Node& line : lines) {
        if (line.keyword != "defs")
            continue;
        for (const Node& element : line.children) {
            const std::vector<std::string> ids = namesAfter(element.raw, " id=\"");
            if (ids.empty())
                element.fail("each line under 'defs' starts an element with an id");
            if (!m_elements.emplace(ids[0], markupOf({&element, 1}, sources)).second)
                element.fail("duplicate id '{}'", ids[0]);
        }
    }
}

std::string SvgKit::document(std::string_view markup, const FRect& area, const Location& where,
                             std::span<const Node> lines) const
{
    std::string definitions;
    std::set<std::string> known;
    for (std::vector<std::string_view> pending{markup}; !pending.empty();) {
        const std::string_view text = pending.back();
        pending.pop_back();
        for (std::string& id : namesAfter(text, " id=\""))
            known.insert(std::move(id));
        for (const std::string_view prefix : {"url(#", "href=\"#"}) {
            for (const std::string& id : namesAfter(text, prefix)) {
                if (!known.insert(id).second)
                    continue;
                const std::string* element = find(id);
                if (!element) {
                    const Node* line = lineHolding(lines, "#" + id + (prefix == "url(#" ? ")" : "\""));
                    (line ? line->where : where).fail("the drawing refers to an unknown '#{}'", id);
                }
                definitions += *element;
                pending.push_back(*element);
            }
        }
    }
    if (markup.find("<feDropShadow") != npos || definitions.find("<feDropShadow") != npos)
        where.fail("librsvg drops whatever uses feDropShadow: use the filter #drop");
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                       R"(width="{2}" height="{3}" viewBox="{0} {1} {2} {3}"><defs>{4}</defs>{5}</svg>)",
                       area.left, area.top, area.width(), area.height(), definitions, markup);
}

const std::string* SvgKit::find(const std::string& id) const
{
    const auto found = m_elements.find(id);
    return found != m_elements.end() ? &found->second : m_base ? m_base->find(id) : nullptr;
}

} // namespace contentc
