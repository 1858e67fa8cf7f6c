#include "contentc/source/Parser.h"

#include "framework/core/FString.h"

#include <algorithm>

namespace contentc {
namespace {

constexpr std::size_t npos = std::string_view::npos;

/// A hash followed by a letter or digit is a colour or a reference.
bool startsComment(std::string_view text)
{
    return text == "#" || text.starts_with("# ");
}

bool endsInsideTag(std::string_view text)
{
    const std::size_t open = text.rfind('<');
    return open != npos && text.find('>', open) == npos;
}

/// Whether the text is UTF-8, with letters of up to four bytes.
bool isUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at++]);
        // How many bytes follow the first of a letter; none can begin with k_noLetter.
        constexpr std::size_t k_noLetter = 4;
        std::size_t following = lead < 0x80   ? 0
                                : lead < 0xC2 ? k_noLetter
                                : lead < 0xE0 ? 1
                                : lead < 0xF0 ? 2
                                : lead < 0xF5 ? 3
                                              : k_noLetter;
        if (following == k_noLetter || following > text.size() - at)
            return false;
        for (; following > 0; --following) {
            if ((text[at++] & 0xC0) != 0x80)
                return false;
        }
    }
    return true;
}

/// Reads a quotation from after its opening mark. False when the text ends first.
bool readQuoted(std::string_view& text, std::string& result)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            text.remove_prefix(i + 1);
            return true;
        }
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '\\' && (next == 'n' || next == '"'))
            result += text[++i] == 'n' ? '\n' : '"';
        else
            result += text[i];
    }
    return false;
}

/// Reads one argument or option. False when it goes on in the next line.
bool readWord(std::string_view& text, Word& word)
{
    const auto keyEnd = static_cast<std::size_t>(std::ranges::find_if_not(text, isNameCharacter) - text.begin());
    if (isNameStart(text[0]) && text.substr(keyEnd).starts_with('=') && !text.substr(keyEnd).starts_with("==")) {
        word.key = text.substr(0, keyEnd);
        text.remove_prefix(keyEnd + 1);
    }
    if (text.starts_with('"')) {
        word.quoted = true;
        text.remove_prefix(1);
        return readQuoted(text, word.text);
    }
    std::size_t end = 0;
    for (; end < text.size() && text[end] != ' '; ++end) {
        if (text[end] != '(')
            continue;
        end = closingParenthesis(text, end);
        if (end == npos)
            return false;
    }
    word.text = text.substr(0, end);
    text.remove_prefix(end);
    return true;
}

/// False when the line goes on in the next.
bool readLine(std::string_view text, Node& node)
{
    if (text.starts_with(Node::k_verbatim)) {
        node.keyword = Node::k_verbatim;
        node.raw = text.substr(text.starts_with("| ") ? 2 : 1);
        return true;
    }
    if (text.starts_with(Node::k_markup)) {
        node.keyword = Node::k_markup;
        node.raw = text;
        return !endsInsideTag(text);
    }
    node.keyword = text.substr(0, text.find(' '));
    text = FString::trim(text.substr(node.keyword.size()));
    if (node.keyword == "if" || node.keyword == "elif") {
        node.raw = text.substr(0, text.find(" # "));
        return true;
    }
    for (; !text.empty() && !startsComment(text); text = FString::trim(text)) {
        Word word;
        if (text == "\\" || !readWord(text, word))
            return false;
        (word.key.empty() ? node.arguments : node.options).push_back(std::move(word));
    }
    return true;
}

class Parser {
public:
    Parser(std::string_view text, std::string fileName)
        : m_file(std::make_shared<const std::string>(std::move(fileName))), m_lines(FString::split(text, '\n'))
    {
    }

    Nodes readBlock(int parentIndent)
    {
        Nodes nodes;
        const int blockIndent = nextIndent();
        for (int indent = blockIndent; indent > parentIndent; indent = nextIndent()) {
            if (indent != blockIndent)
                here().fail("this line is not indented like those before it");
            nodes.push_back(readNode());
            nodes.back().children = readBlock(indent);
        }
        return nodes;
    }

private:
    Location here() const { return {m_file, static_cast<int>(m_next) + 1}; }

    /// Passes over blank lines and comments. -1 at the end of the file.
    int nextIndent()
    {
        for (; m_next < m_lines.size(); ++m_next) {
            const std::string_view text = FString::trim(m_lines[m_next]);
            if (text.empty() || startsComment(text))
                continue;
            const std::size_t indent = m_lines[m_next].find_first_not_of(' ');
            if (m_lines[m_next][indent] == '\t')
                here().fail("indent with spaces, not tabs");
            return static_cast<int>(indent);
        }
        return -1;
    }

    Node readNode()
    {
        const Location where = here();
        std::string text;
        while (m_next < m_lines.size()) {
            if (!isUtf8(m_lines[m_next]))
                here().fail("this line is not in UTF-8: save the file as UTF-8");
            text += FString::trim(m_lines[m_next++]);
            Node node{where};
            if (readLine(text, node))
                return node;
            if (text.ends_with(" \\"))
                text.pop_back();
            else
                text += ' ';
        }
        where.fail("a quotation, parenthesis or tag that starts here is never closed");
    }

    std::shared_ptr<const std::string> m_file;
    std::vector<std::string_view> m_lines;
    std::size_t m_next = 0;
};

} // namespace

Nodes parse(std::string_view text, std::string fileName)
{
    // Some editors begin a file in UTF-8 with a byte-order mark, which is no part of its first line.
    constexpr std::string_view k_byteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(k_byteOrderMark))
        text.remove_prefix(k_byteOrderMark.size());
    return Parser(text, std::move(fileName)).readBlock(-1);
}

std::size_t closingParenthesis(std::string_view text, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        depth += (text[i] == '(') - (text[i] == ')');
        if (depth == 0)
            return i;
    }
    return npos;
}

bool isNameStart(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') || character == '_';
}

bool isNameCharacter(char character)
{
    return isNameStart(character) || (character >= '0' && character <= '9');
}

} // namespace contentc
