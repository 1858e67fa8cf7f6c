#pragma once

#include "contentc/scene/CastWords.h"
#include "contentc/scene/Clip.h"
#include "contentc/scene/SceneFiles.h"
#include "contentc/source/Scope.h"

namespace contentc {

/// All that `content/avatars` says: the rig, the base avatars, their items, poses and animation kits. It never changes
/// once read, so jobs may share it.
class Wardrobe final {
public:
    /// The parts that a base avatar has of its own.
    static constexpr std::array<std::string_view, 3> k_faceParts{"head", "eye_left", "eye_right"};

    /// Null when there are no such sources.
    static std::shared_ptr<const Wardrobe> read(Project& project);
    /// The templates and variables of the avatars, which stages may use too.
    static const Scope& scope(Project& project);

    Wardrobe(Nodes lines, Textures textures);

    /// Changes whenever the sources do.
    const std::string& digest() const { return m_digest; }
    const Rig& rig() const { return m_rig; }
    const PoseBook& poses() const { return m_poses; }
    const Textures& textures() const { return m_textures; }

    /// The lines with that keyword whose first arguments are these words.
    std::vector<const Node*> findAll(std::string_view keyword,
                                     std::initializer_list<std::string_view> words = {}) const;
    /// Fails unless there is exactly one.
    const Node& find(std::string_view keyword, std::initializer_list<std::string_view> words) const;
    const Node& base(const AvatarRecord& look) const;
    const Node& item(const AvatarRecord& look, ItemCategory category) const;
    std::string itemFile(const AvatarRecord& look, ItemCategory category) const;

    /// The skin and hair colours of a look, and the rig.
    ModelStyle styleOf(const AvatarRecord& look) const;
    /// The shapes of those parts: any of `k_faceParts` and `k_categoryWords`, and "badge". None stands for all.
    Mesh meshOf(const AvatarRecord& look, std::span<const std::string> parts = {}) const;

    /// The skeleton, the models, the base avatars' files and the name tags.
    SceneFiles makeModels(Sex sex) const;
    /// The clips of a `kit` line and the file that lists them.
    SceneFiles makeKit(const Node& kit) const;

private:
    Nodes m_lines;
    Textures m_textures;
    Rig m_rig;
    PoseBook m_poses;
    std::string m_digest;
};

/// A look with that base avatar, and the first item of each category.
AvatarRecord plainLook(Sex sex, int base);

} // namespace contentc
