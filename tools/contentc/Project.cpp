#include "contentc/Project.h"

namespace contentc {

Project::Project(std::string contentFolder)
    : m_sources(std::move(contentFolder)), m_kitLibrary(m_sources.library("kit"))
{
    m_kit.addDefinitions(m_kitLibrary.nodes, m_sources);
}

} // namespace contentc
