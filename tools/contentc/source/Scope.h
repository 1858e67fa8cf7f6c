#pragma once

#include "contentc/source/Node.h"

#include <map>

namespace contentc {

/// The variables and templates in force at some line. What a scope lacks is looked up in the one around it, which for
/// a template is its caller's: a bank can set `accent` once for all the kit's templates that it uses.
class Scope final {
public:
    /// A variable holds any number of words.
    using Value = std::vector<Word>;

    explicit Scope(const Scope* outer = nullptr) : m_outer(outer) {}

    void set(const std::string& name, Value value) { m_variables[name] = std::move(value); }
    void set(const std::string& name, std::string text) { set(name, Value{{.text = std::move(text)}}); }
    const Value* find(std::string_view name) const
    {
        const auto found = m_variables.find(name);
        return found != m_variables.end() ? &found->second : m_outer ? m_outer->find(name) : nullptr;
    }

    /// Keeps the `define` line, which must outlive the scope. False when this very scope has one of that name.
    bool define(const std::string& name, const Node& line) { return m_templates.emplace(name, &line).second; }
    const Node* findTemplate(std::string_view name) const
    {
        const auto found = m_templates.find(name);
        return found != m_templates.end() ? found->second : m_outer ? m_outer->findTemplate(name) : nullptr;
    }

private:
    const Scope* m_outer;
    std::map<std::string, Value, std::less<>> m_variables;
    std::map<std::string, const Node*, std::less<>> m_templates;
};

} // namespace contentc
