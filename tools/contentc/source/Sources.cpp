#include "contentc/source/Sources.h"

#include "contentc/source/Expander.h"
#include "contentc/source/Parser.h"
#include "framework/files/Bytes.h"

#include <algorithm>
#include <filesystem>

namespace contentc {
namespace {

namespace fs = std::filesystem;

/// Notes the folder, or its nearest parent that exists, in which the folder would appear.
void watchFolder(std::set<std::string>& watched, fs::path folder)
{
    folder = fs::absolute(folder).lexically_normal();
    // A folder named as "screens/" is, with nothing after its last slash.
    if (!folder.has_filename())
        folder = folder.parent_path();
    while (!fs::is_directory(folder) && folder.has_relative_path())
        folder = folder.parent_path();
    watched.insert(folder.string());
}

template <class Filter>
std::vector<std::string> list(std::set<std::string>& watched, const fs::path& root, const std::string& folder,
                              Filter accepts)
{
    watchFolder(watched, root / folder);
    std::vector<std::string> paths;
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(root / folder, missing)) {
        if (accepts(entry))
            paths.push_back(fs::path(folder) / entry.path().filename());
    }
    std::ranges::sort(paths);
    return paths;
}

void append(Nodes& to, Nodes more)
{
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

} // namespace

Sources::Sources(std::string root) : m_root(std::move(root))
{
    if (!fs::is_directory(m_root))
        Location().fail("there is no folder '{}'", m_root);
}

Nodes Sources::read(const std::string& path, const Scope* library)
{
    return read(std::vector{path}, library);
}

Nodes Sources::read(const std::vector<std::string>& paths, const Scope* library)
{
    Scope scope(library);
    Nodes nodes;
    for (const std::string& path : paths)
        append(nodes, Expander(*this).expand(parsed(path), scope));
    return nodes;
}

const Sources::Library& Sources::library(const std::string& folder, const Scope* base)
{
    if (!m_libraries.contains(folder)) {
        Library library{Scope(base)};
        for (const std::string& path : files(folder))
            append(library.nodes, Expander(*this).expand(parsed(path), library.scope));
        m_libraries.emplace(folder, std::move(library));
    }
    return m_libraries.at(folder);
}

std::vector<std::string> Sources::files(const std::string& folder, std::string_view ending) const
{
    return list(m_watched, m_root, folder, [&](const fs::directory_entry& entry) {
        return entry.is_regular_file() && entry.path().string().ends_with(ending);
    });
}

std::vector<std::string> Sources::folders(const std::string& folder) const
{
    return list(m_watched, m_root, folder, [](const fs::directory_entry& entry) { return entry.is_directory(); });
}

std::string Sources::resolve(const std::string& name, const Location& where) const
{
    const fs::path root = m_root;
    for (const Location* line = &where; line && line->file; line = line->caller.get()) {
        if (const fs::path beside = fs::path(*line->file).parent_path() / name; fs::is_regular_file(beside))
            return beside.lexically_normal().lexically_relative(root.lexically_normal());
    }
    if (!fs::is_regular_file(root / name))
        where.fail("there is no file '{}'", name);
    return name;
}

std::string Sources::text(const std::string& path) const
{
    const fs::path file = fs::absolute(fs::path(m_root) / path).lexically_normal();
    m_watched.insert(file.string());
    watchFolder(m_watched, file.parent_path());
    return std::string(asText(readDiskFile(file.string())));
}

const Nodes& Sources::parsed(const std::string& path)
{
    if (!m_parsed.contains(path))
        m_parsed.emplace(path, parse(text(path), fs::path(m_root) / path));
    return m_parsed.at(path);
}

} // namespace contentc
