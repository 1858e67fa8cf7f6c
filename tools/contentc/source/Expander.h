#pragma once

#include "contentc/source/Scope.h"

namespace contentc {

class Sources;

/// Works out `let`, `define`, `for`, `if`, `elif`, `else`, `children` and `include`, calls templates, and puts in the
/// values of `$name`, `$(expression)` and `(expression)`. docs/content.md describes the language.
class Expander final {
public:
    explicit Expander(Sources& sources) : m_sources(sources) {}

    /// What the lines set and define at their own level stays in the scope.
    Nodes expand(const Nodes& lines, Scope& scope);

private:
    /// A template being expanded.
    struct Call {
        std::shared_ptr<const Location> where;
        const Nodes* block = nullptr;
        const Scope* callerScope = nullptr;
        const Call* outer = nullptr;
        /// The arguments and options that the template's `...` stands for.
        std::vector<Word> rest;
        int depth = 0;
    };

    void expandBlock(const Nodes& lines, Scope& scope, const Call& call, Nodes& result);
    void expandLine(const Node& line, Scope& scope, const Call& call, Nodes& result);
    void expandLoop(const Node& line, const Scope& scope, const Call& call, Nodes& result);
    void expandTemplate(const Node& definition, const Node& line, const Scope& scope, const Call& call, Nodes& result);
    void expandChildren(const Node& line, const Scope& scope, const Call& call, Nodes& result);

    /// The line with its values put in, without its children.
    static Node substitute(const Node& line, const Scope& scope, const Call& call);
    static void assign(const Node& line, Scope& scope, const Call& call);

    Sources& m_sources;
};

} // namespace contentc
