#include "contentc/source/Expander.h"

#include "contentc/source/Expression.h"
#include "contentc/source/Parser.h"
#include "contentc/source/Sources.h"

#include <algorithm>

namespace contentc {
namespace {

constexpr std::string_view k_rest = "...";
constexpr int k_deepestCall = 64;
constexpr int k_longestLoop = 100000;

std::size_t nameEnd(std::string_view text, std::size_t start)
{
    while (start < text.size() && isNameCharacter(text[start]))
        ++start;
    return start;
}

/// In a bare word a parenthesis needs no dollar where it starts the word, an item of a list or the end of a range.
std::string interpolate(std::string_view text, bool bare, const Scope& scope, const Location& where)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dollar = text[i] == '$' && i + 1 < text.size();
        const bool startsItem = bare && (i == 0 || text[i - 1] == ',' || text[i - 1] == '.');
        if ((dollar && text[i + 1] == '(') || (startsItem && text[i] == '(')) {
            const std::size_t open = i + dollar;
            i = closingParenthesis(text, open);
            if (i == std::string_view::npos)
                where.fail("a parenthesis is never closed");
            result += evaluate(text.substr(open + 1, i - open - 1), scope, where);
        } else if (dollar && isNameStart(text[i + 1])) {
            const std::size_t end = nameEnd(text, i + 1);
            result += evaluate(text.substr(i, end - i), scope, where);
            i = end - 1;
        } else {
            result += text[i];
            i += dollar && text[i + 1] == '$';
        }
    }
    return result;
}

/// A word that is just `$name` stands for all the words of the variable.
Scope::Value valueOf(const Word& word, const Scope& scope, const Location& where)
{
    if (!word.quoted && word.text.starts_with('$') && nameEnd(word.text, 1) == word.text.size()) {
        if (const Scope::Value* value = scope.find(std::string_view(word.text).substr(1)))
            return *value;
    }
    return {{.text = interpolate(word.text, !word.quoted, scope, where), .quoted = word.quoted}};
}

Word optionOf(const Word& option, const Scope& scope, const Location& where)
{
    Word result{.key = option.key};
    const Scope::Value value = valueOf(option, scope, where);
    for (const Word& item : value) {
        result.text += (&item == value.data() ? "" : ",") + item.text;
        result.quoted = item.quoted && value.size() == 1;
    }
    return result;
}

void setVariable(Scope& scope, const Word& option)
{
    scope.set(option.key, Scope::Value{{.text = option.text, .quoted = option.quoted}});
}

/// `first..last` stands for the whole numbers from the one to the other.
Scope::Value loopItems(const Node& loop, std::span<const Word> words)
{
    Scope::Value items;
    for (const Word& item : itemsOf({words.begin(), words.end()})) {
        const std::size_t dots = item.quoted ? std::string::npos : item.text.find("..");
        if (dots == std::string::npos) {
            items.push_back(item);
            continue;
        }
        const double first = loop.toNumber(item.text.substr(0, dots));
        const double last = loop.toNumber(item.text.substr(dots + 2));
        if (last - first > k_longestLoop)
            loop.fail("the range {} is too long", item.text);
        for (int i = 0; first + i <= last; ++i)
            items.push_back({.text = formatNumber(first + i)});
    }
    return items;
}

/// Sets the template's parameters from the call, and returns what is left for its `...`.
std::vector<Word> bindParameters(const Node& definition, const Node& given, Scope& scope)
{
    const bool takesRest = definition.hasFlag(k_rest);
    std::string keys;
    for (const Word& parameter : definition.options)
        keys += (keys.empty() ? "" : " ") + parameter.key;
    const std::size_t count = definition.arguments.size() - 1 - takesRest;
    if (!takesRest)
        given.expect(count, count, keys);

    for (std::size_t i = 0; i < count; ++i) {
        given.word(i);
        scope.set(definition.word(i + 1), Scope::Value{given.arguments[i]});
    }
    for (const Word& parameter : definition.options) {
        const auto found = std::ranges::find(given.options.rbegin(), given.options.rend(), parameter.key, &Word::key);
        setVariable(scope, found != given.options.rend() ? *found : optionOf(parameter, scope, given.where));
    }

    std::vector<Word> rest(given.arguments.begin() + static_cast<std::ptrdiff_t>(count), given.arguments.end());
    std::ranges::copy_if(given.options, std::back_inserter(rest),
                         [&](const Word& option) { return !listHolds(keys, option.key); });
    return rest;
}

} // namespace

Nodes Expander::expand(const Nodes& lines, Scope& scope)
{
    Nodes result;
    expandBlock(lines, scope, {}, result);
    return result;
}

void Expander::expandBlock(const Nodes& lines, Scope& scope, const Call& call, Nodes& result)
{
    enum { k_noCondition, k_noBranchYet, k_branchTaken } state = k_noCondition;
    for (const Node& line : lines) {
        if (line.keyword != "if" && line.keyword != "elif" && line.keyword != "else") {
            state = k_noCondition;
            expandLine(line, scope, call, result);
            continue;
        }
        const Location where{line.where.file, line.where.line, call.where};
        if (line.keyword == "if")
            state = k_noBranchYet;
        else if (state == k_noCondition)
            where.fail("'{}' without 'if'", line.keyword);
        if (line.keyword == "else")
            line.expect(0, 0);
        if (state == k_noBranchYet && (line.keyword == "else" || isTrue(evaluate(line.raw, scope, where)))) {
            state = k_branchTaken;
            expandBlock(line.children, scope, call, result);
        }
    }
}

void Expander::expandLine(const Node& line, Scope& scope, const Call& call, Nodes& result)
{
    if (line.keyword == "let") {
        assign(line, scope, call);
    } else if (line.keyword == "define") {
        if (!scope.define(line.word(0), line))
            line.fail("the template '{}' is defined twice", line.word(0));
    } else if (line.keyword == "for") {
        expandLoop(line, scope, call, result);
    } else if (line.keyword == "children") {
        expandChildren(line, scope, call, result);
    } else if (line.keyword == "include") {
        const Node given = substitute(line, scope, call);
        given.expect(1, 1);
        Call inner = call;
        if (++inner.depth > k_deepestCall)
            given.fail("'{}' includes itself", given.word(0));
        expandBlock(m_sources.parsed(m_sources.resolve(given.word(0), line.where)), scope, inner, result);
    } else if (const Node* definition = scope.findTemplate(line.keyword)) {
        expandTemplate(*definition, line, scope, call, result);
    } else {
        Node node = substitute(line, scope, call);
        Scope inner(&scope);
        expandBlock(line.children, inner, call, node.children);
        result.push_back(std::move(node));
    }
}

void Expander::expandLoop(const Node& line, const Scope& scope, const Call& call, Nodes& result)
{
    const Node loop = substitute(line, scope, call);
    loop.expect(2, Node::k_any, "index");
    const auto in = std::ranges::find(loop.arguments, "in", &Word::text);
    const std::span<const Word> names(loop.arguments.begin(), in);
    if (names.empty() || in == loop.arguments.end())
        loop.fail("a loop reads: for NAME... in ITEM...");
    const Scope::Value items = loopItems(loop, {in + 1, loop.arguments.end()});
    if (items.size() % names.size() != 0)
        loop.fail("{} items do not divide among {} names", items.size(), names.size());

    for (std::size_t turn = 0; turn < items.size() / names.size(); ++turn) {
        Scope inner(&scope);
        for (std::size_t i = 0; i < names.size(); ++i)
            inner.set(names[i].text, Scope::Value{items[turn * names.size() + i]});
        if (const std::string* index = loop.findOption("index"))
            inner.set(*index, std::to_string(turn));
        expandBlock(line.children, inner, call, result);
    }
}

void Expander::expandTemplate(const Node& definition, const Node& line, const Scope& scope, const Call& call,
                              Nodes& result)
{
    const Node given = substitute(line, scope, call);
    if (call.depth >= k_deepestCall)
        given.where.outermost().fail("the template '{}' calls itself without end", line.keyword);
    Scope inner(&scope);
    const Call innerCall{.where = std::make_shared<const Location>(given.where),
                         .block = &line.children,
                         .callerScope = &scope,
                         .outer = &call,
                         .rest = bindParameters(definition, given, inner),
                         .depth = call.depth + 1};
    expandBlock(definition.children, inner, innerCall, result);
}

/// The caller's block sees the caller's variables and those handed to it, never the template's own.
void Expander::expandChildren(const Node& line, const Scope& scope, const Call& call, Nodes& result)
{
    if (!call.block)
        line.fail("'children' outside a template");
    Scope inner(call.callerScope);
    for (const Word& option : substitute(line, scope, call).options)
        setVariable(inner, option);
    expandBlock(*call.block, inner, *call.outer, result);
}

Node Expander::substitute(const Node& line, const Scope& scope, const Call& call)
{
    Node node{{line.where.file, line.where.line, call.where}, line.keyword};
    node.raw = interpolate(line.raw, false, scope, node.where);
    for (const Word& option : line.options)
        node.options.push_back(optionOf(option, scope, node.where));
    for (const Word& argument : line.arguments) {
        const bool isRest = !argument.quoted && argument.text == k_rest;
        for (const Word& word : isRest ? call.rest : valueOf(argument, scope, node.where))
            (word.key.empty() ? node.arguments : node.options).push_back(word);
    }
    return node;
}

void Expander::assign(const Node& line, Scope& scope, const Call& call)
{
    const Location where{line.where.file, line.where.line, call.where};
    if (!line.arguments.empty()) {
        const Node given = substitute(line, scope, call);
        given.expect(1, Node::k_any);
        if (given.hasFlag("="))
            where.fail("write 'let name=value' or 'let name word...'");
        scope.set(given.word(0), Scope::Value(given.arguments.begin() + 1, given.arguments.end()));
    }
    for (const Word& option : line.options)
        setVariable(scope, optionOf(option, scope, where));
}

} // namespace contentc
