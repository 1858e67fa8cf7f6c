#include "contentc/art/Svg.h"
#include "contentc/source/Expression.h"
#include "contentc/source/Sources.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace contentc;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

/// "keyword a b key=c {children}; ..."
std::string show(const Nodes& nodes)
{
    std::string text;
    for (const Node& node : nodes) {
        text += (text.empty() ? "" : "; ") + (node.raw.empty() ? node.keyword : node.raw);
        for (const Word& word : node.arguments)
            text += ' ' + (word.quoted ? "'" + word.text + "'" : word.text);
        for (const Word& word : node.options)
            text += ' ' + word.key + '=' + word.text;
        if (!node.children.empty())
            text += " {" + show(node.children) + '}';
    }
    return text;
}

class SourceTest : public testing::Test {
protected:
    Nodes read(std::string_view text)
    {
        m_folder.write("a.vlv", text);
        return Sources(m_folder.path()).read("a.vlv");
    }

    TemporaryFolder m_folder;
};

TEST_F(SourceTest, Expands)
{
    m_folder.write("parts.inc", "let from=there\n");
    const std::pair<const char*, const char*> cases[] = {
        {"a 1 k=#fff # note\n  b\n\n    c\n  d\ne", "a 1 k=#fff {b {c}; d}; e"},
        {"a \"x \\\"y\\\"\n    z\" \\\n  k=\"$5 $$a\"", "a 'x \"y\" z' k=$5 $a"},
        {"let w=10 h=(w * 2)\na (w + h),(h) $w$(h)px url(#x)", "a 30,20 1020px url(#x)"},
        {"let l a \"b c\"\nx $l k=$l (l[1]) (count(l))", "x a 'b c' b c 2 k=a,b c"},
        {"for x y in 1,2 3..(2 + 2) index=i\n  p $i $x $y", "p 0 1 2; p 1 3 4"},
        {"for i in 0..2\n  if i == 0\n    a\n  elif i < 2\n    b\n  else\n    c", "a; b; c"},
        {"define t a b=(a + 1) ...\n  x $a $b ...\nt 1\nt 1 \"z\" b=5 c=6", "x 1 2; x 1 5 'z' c=6"},
        // The caller's block sees its own x, and the template sees its caller's accent.
        {"let x=1 accent=red\ndefine t x\n  g $accent\n    children y=$x\nt 2\n  c $x $y", "g red {c 1 2}"},
        {"include parts.inc\n| A $from |\n<g a=\"$from\"\n   b=\"2\"/>", "A there |; <g a=\"there\" b=\"2\"/>"},
        // The byte-order mark with which some editors begin a file.
        {"\xEF\xBB\xBF# note\na\r\n  b\r\n", "a {b}"},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(show(read(source)), expected) << source;
}

TEST_F(SourceTest, WatchesTheFilesThatItReadsAndTheFoldersInWhichFilesMayAppear)
{
    m_folder.write("a.vlv", "include sub/parts.inc\na $from\n");
    m_folder.write("sub/parts.inc", "let from=there\n");
    m_folder.write("other/b.txt", "");
    Sources sources(m_folder.path());
    sources.read("a.vlv");
    sources.files("other/");
    // A folder that is not there yet appears in the nearest one that is.
    sources.folders("files/notes");

    const std::string root = std::filesystem::path(m_folder.path()).lexically_normal();
    EXPECT_THAT(sources.watched(),
                ElementsAre(root, root + "/a.vlv", root + "/other", root + "/sub", root + "/sub/parts.inc"));
}

TEST(ExpressionTest, Computes)
{
    Scope scope;
    scope.set("n", "-55");
    scope.set("order", "up");
    const std::pair<const char*, const char*> cases[] = {
        {"1 + 2 * 3 - 4 / 8", "6.5"},
        {"-18 - n", "37"},
        {"10 - 2 - 3", "5"},
        {"-1 % 4", "3"},
        {"1 / 3 * 3", "1"},
        {"sin(180)", "0"},
        {"not n > 0 and order == 'up'", "1"},
        {"defined(x) ? x[3] : n < 0 ? 'minus' : 1 / 0", "minus"},
        {"mix(#000, #ff8000, .5)", "#804000"},
        {"pad(7, 3)", "007"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(evaluate(expression, scope, {}), expected) << expression;
}

TEST_F(SourceTest, FaultsNameTheirLines)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a\n    b\n  c", "a.vlv:3: error: this line is not indented"},
        {"a\nb \"open\nc", "a.vlv:2: error: a quotation"},
        {"\na $nothing", "a.vlv:2: error: unknown variable 'nothing'"},
        {"a (1 / 0)", "has no value"},
        {"a (1 +)", "cannot read"},
        {"else\n  a", "'else' without 'if'"},
        {"define t a\n  x (a * 2)\nt word", "a.vlv:2: error: 'word' is not a number"},
        {"define t a\n  x (a * 2)\nt word", "a.vlv:3: note: called from here"},
        {"define t a=1\n  x\nt b=2", "a.vlv:3: error: 't' has no option 'b'"},
        {"define t\n  t\nt", "a.vlv:3: error: the template 't' calls itself"},
        {"include a.vlv", "includes itself"},
        {"a\nb \"caf\xE9\"", "a.vlv:2: error: this line is not in UTF-8"},
    };
    for (const auto& fault : cases)
        EXPECT_THAT([&] { read(fault.first); }, ThrowsMessage<SourceError>(HasSubstr(fault.second)));
}

TEST_F(SourceTest, DrawingsCloseTheirTagsAndTakeOnlyTheDefinitionsTheyNeed)
{
    const Nodes lines = read(R"svg(
defs
    <linearGradient id="red">
        <stop stop-color="#f00"/>
    <rect id="dot" width="2" height="2" fill="url(#red)"/>
    <g id="unused"/>
<g opacity=".5"><g transform="translate(12 10)">
    <use href="#dot"/>
<g>
</g>
)svg");
    const Sources sources(m_folder.path());
    SvgKit kit;
    kit.addDefinitions(lines, sources);
    const std::string document = kit.document(markupOf(lines, sources), FRect::at({10, 10}, {8, 4}), {});
    EXPECT_THAT(document, testing::Not(HasSubstr("unused")));

    const Bitmap picture = renderSvg(document, {8, 4});
    EXPECT_EQ(picture.visibleArea(), (FRect{2, 0, 4, 2}));
    EXPECT_EQ(picture.at(2, 0), FColor::rgba(255, 0, 0, 128));
}

TEST_F(SourceTest, MarkupThatTheSvgReaderWouldRefuseIsBlamedOnItsLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"<g>\n    <rect width=\"2 height=\"2\"/>", "a.vlv:2: error: a quotation in a tag is never closed"},
        {"<g>\n    <rect width=\"2\" <rect/>", "a.vlv:2: error: a tag begins inside another"},
        {"<text>1 < 2</text>", "a.vlv:1: error: a tag begins inside another"},
        {"<text>Fish & chips</text>", "a.vlv:1: error: write '&amp;' for an '&'"},
        {"<text id=\"A&B\">&#233;</text>", "a.vlv:1: error: write '&amp;' for an '&'"},
    };
    const Sources sources(m_folder.path());
    for (const auto& [lines, report] : cases)
        EXPECT_THAT([&] { markupOf(read(lines), sources); }, ThrowsMessage<SourceError>(HasSubstr(report))) << lines;

    const char* const good = "<!-- a < b, \"c -->\n<text x='1' y=\">\">&lt;&amp;&#233;&#xe9; 1 > 0, isn't it</text>";
    EXPECT_NO_THROW(markupOf(read(good), sources));
}

} // namespace
