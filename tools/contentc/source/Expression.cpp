#include "contentc/source/Expression.h"

#include "contentc/source/Functions.h"
#include "contentc/source/Parser.h"
#include "framework/core/FString.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace contentc {
namespace {

/// Reads and computes in one pass, one function for each level of precedence.
class Evaluator {
public:
    Evaluator(std::string_view text, const Scope& scope, const Location& where)
        : m_whole(text), m_rest(text), m_scope(scope), m_where(where)
    {
    }

    std::string run()
    {
        const Operand result = choice();
        if (!FString::trim(m_rest).empty())
            unexpected();
        if (result.isNumber && !std::isfinite(result.number))
            m_where.fail("'{}' has no value", m_whole);
        return result.toText();
    }

private:
    using Level = Operand (Evaluator::*)();

    [[noreturn]] void unexpected() const { m_where.fail("cannot read '{}' at '{}'", m_whole, m_rest); }

    bool take(std::string_view token)
    {
        m_rest = FString::trim(m_rest);
        const bool cutsName =
            isNameStart(token[0]) && m_rest.size() > token.size() && isNameCharacter(m_rest[token.size()]);
        if (!m_rest.starts_with(token) || cutsName)
            return false;
        m_rest.remove_prefix(token.size());
        return true;
    }

    void require(std::string_view token)
    {
        if (!take(token))
            unexpected();
    }

    std::string_view takeName()
    {
        std::size_t length = 0;
        while (length < m_rest.size() && isNameCharacter(m_rest[length]))
            ++length;
        if (length == 0)
            unexpected();
        return std::exchange(m_rest, m_rest.substr(length)).substr(0, length);
    }

    double number(const Operand& operand) const { return m_live ? operand.toNumber(m_where) : 0; }
    static bool truth(const Operand& operand) { return operand.isNumber ? operand.number != 0 : isTrue(operand.text); }

    /// A branch that is not taken is read, but may name what does not exist.
    Operand branch(bool taken, Level level)
    {
        const bool wasLive = std::exchange(m_live, m_live && taken);
        Operand result = (this->*level)();
        m_live = wasLive;
        return result;
    }

    Operand choice()
    {
        Operand condition = either();
        if (!take("?"))
            return condition;
        const Operand first = branch(truth(condition), &Evaluator::choice);
        require(":");
        const Operand second = branch(!truth(condition), &Evaluator::choice);
        return truth(condition) ? first : second;
    }

    Operand either()
    {
        Operand left = both();
        while (take("or"))
            left = Operand::of(truth(branch(!truth(left), &Evaluator::both)) || truth(left));
        return left;
    }

    Operand both()
    {
        Operand left = comparison();
        while (take("and"))
            left = Operand::of(truth(branch(truth(left), &Evaluator::comparison)) && truth(left));
        return left;
    }

    Operand comparison()
    {
        if (take("not"))
            return Operand::of(!truth(comparison()));
        Operand left = sum();
        if (const bool equal = take("=="); equal || take("!=")) {
            const Operand right = sum();
            const bool numbers = left.isNumber && right.isNumber;
            return Operand::of((numbers ? left.number == right.number : left.toText() == right.toText()) == equal);
        }
        if (take("<="))
            return Operand::of(number(left) <= number(sum()));
        if (take(">="))
            return Operand::of(number(left) >= number(sum()));
        if (take("<"))
            return Operand::of(number(left) < number(sum()));
        if (take(">"))
            return Operand::of(number(left) > number(sum()));
        return left;
    }

    Operand sum()
    {
        for (Operand left = product();;) {
            if (take("+"))
                left = Operand::of(number(left) + number(product()));
            else if (take("-"))
                left = Operand::of(number(left) - number(product()));
            else
                return left;
        }
    }

    Operand product()
    {
        for (Operand left = primary();;) {
            if (take("*")) {
                left = Operand::of(number(left) * number(primary()));
            } else if (take("/")) {
                left = Operand::of(number(left) / number(primary()));
            } else if (take("%")) {
                const double divisor = number(primary());
                left = Operand::of(number(left) - std::floor(number(left) / divisor) * divisor);
            } else {
                return left;
            }
        }
    }

    Operand primary()
    {
        if (take("-"))
            return Operand::of(-number(primary()));
        if (take("(")) {
            Operand inner = choice();
            require(")");
            return inner;
        }
        if (take("#"))
            return Operand::of('#' + std::string(takeName()));
        if (take("'"))
            return quotation('\'');
        if (take("\""))
            return quotation('"');
        if (take("$") || (!m_rest.empty() && isNameStart(m_rest[0])))
            return named(takeName());
        double value = 0;
        const auto [end, error] = std::from_chars(m_rest.data(), m_rest.data() + m_rest.size(), value);
        if (error != std::errc())
            unexpected();
        m_rest.remove_prefix(static_cast<std::size_t>(end - m_rest.data()));
        return Operand::of(value);
    }

    Operand quotation(char mark)
    {
        const std::size_t end = m_rest.find(mark);
        if (end == std::string_view::npos)
            unexpected();
        return Operand::of(std::string(std::exchange(m_rest, m_rest.substr(end + 1)).substr(0, end)));
    }

    Operand named(std::string_view name)
    {
        if (take("("))
            return call(name);
        if (!take("["))
            return Operand::of(textOf(variable(name)));
        const double index = std::floor(number(choice()));
        require("]");
        const Scope::Value items = itemsOf(variable(name));
        if (!m_live)
            return {};
        if (!(index >= 0 && index < static_cast<double>(items.size())))
            m_where.fail("'{}' has no item {}: it has {}", name, index, items.size());
        return Operand::of(items[static_cast<std::size_t>(index)].text);
    }

    Operand call(std::string_view name)
    {
        if (name == "count" || name == "defined") {
            const std::string_view subject = takeName();
            require(")");
            return name == "count" ? Operand::of(static_cast<double>(itemsOf(variable(subject)).size()))
                                   : Operand::of(m_scope.find(subject) != nullptr);
        }
        std::vector<Operand> arguments;
        do
            arguments.push_back(choice());
        while (take(","));
        require(")");
        return m_live ? callFunction(name, arguments, m_where) : Operand{};
    }

    const Scope::Value& variable(std::string_view name) const
    {
        static const Scope::Value nothing;
        const Scope::Value* value = m_scope.find(name);
        if (!value && m_live)
            m_where.fail("unknown variable '{}'", name);
        return value ? *value : nothing;
    }

    std::string_view m_whole;
    std::string_view m_rest;
    const Scope& m_scope;
    const Location& m_where;
    bool m_live = true;
};

} // namespace

std::string evaluate(std::string_view expression, const Scope& scope, const Location& where)
{
    return Evaluator(expression, scope, where).run();
}

bool isTrue(std::string_view value)
{
    return !value.empty() && value != "0" && value != "no" && value != "none";
}

std::optional<double> parseNumber(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string formatNumber(double value)
{
    std::string text = fmt::format("{:.6f}", value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.'))
        text.pop_back();
    return text == "-0" ? "0" : text;
}

Scope::Value itemsOf(const Scope::Value& value)
{
    Scope::Value items;
    for (const Word& word : value) {
        if (word.quoted) {
            items.push_back(word);
            continue;
        }
        for (const std::string_view item : FString::split(word.text, ','))
            items.push_back({.text = std::string(item)});
    }
    return items;
}

std::string textOf(const Scope::Value& value)
{
    std::string text;
    for (const Word& word : value)
        text += (&word == value.data() ? "" : " ") + word.text;
    return text;
}

} // namespace contentc
