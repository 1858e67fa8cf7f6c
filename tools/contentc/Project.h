#pragma once

#include "contentc/art/Svg.h"
#include "contentc/build/JobGraph.h"
#include "contentc/source/Sources.h"

namespace contentc {

/// What a compiler plans with: it reads its folder of the sources and adds jobs. Planning happens on every build that
/// finds the content or the compiler changed, so it must be quick; all that is slow belongs in the jobs.
class Project final {
public:
    explicit Project(std::string contentFolder);

    Sources& sources() { return m_sources; }
    JobGraph& jobs() { return m_jobs; }

    /// The look kit of `content/kit`: its colours and templates, to read a source with, and its SVG definitions.
    const Scope& kitScope() const { return m_kitLibrary.scope; }
    const Nodes& kitNodes() const { return m_kitLibrary.nodes; }
    const SvgKit& kit() const { return m_kit; }

private:
    Sources m_sources;
    JobGraph m_jobs;
    const Sources::Library& m_kitLibrary;
    SvgKit m_kit;
};

} // namespace contentc
