#include "contentc/scene/Wardrobe.h"

#include "contentc/Project.h"
#include "contentc/art/Pictures.h"
#include "contentc/scene/Modeller.h"
#include "framework/core/FString.h"
#include "framework/files/FXmlSerializer.h"

#include <fmt/format.h>

namespace contentc {
namespace {

constexpr std::array k_optionLists{"Hairstyles_Options", "Eyewear_Options", "Tops_Options", "Bottoms_Options",
                                   "Footwear_Options"};

using Lists = std::map<std::string, std::vector<std::string>>;

std::string_view wordOf(Sex sex)
{
    return k_sexWords[static_cast<std::size_t>(sex)];
}

std::string_view wordOf(ItemCategory category)
{
    return k_categoryWords[category - k_itemHairstyle];
}

std::string_view tagOf(Sex sex)
{
    return sex == Sex::k_male ? "chm" : "chf";
}

Bytes toXml(Lists lists)
{
    FXmlSerializer xml;
    for (auto& [name, items] : lists)
        xml.serialize(name, items);
    return toBytes(asBytes(xml.toString()));
}

/// Whether a shape under the line takes a colour from the base avatar.
bool usesPalette(const Node& line)
{
    return !line.option("colour", "#").starts_with('#') || std::ranges::any_of(line.children, usesPalette);
}

const Sources::Library& libraryOf(Project& project)
{
    return project.sources().library("avatars", &project.kitScope());
}

} // namespace

AvatarRecord plainLook(Sex sex, int base)
{
    return {.baseAvatar = AvatarRecord::baseAvatarFile(sex, base),
            .animationKit = AvatarRecord::animationKitFile(sex, Attitude::k_natural)};
}

std::shared_ptr<const Wardrobe> Wardrobe::read(Project& project)
{
    const Nodes& lines = libraryOf(project).nodes;
    return lines.empty() ? nullptr : std::make_shared<Wardrobe>(lines, Textures::read(lines, project));
}

const Scope& Wardrobe::scope(Project& project)
{
    return libraryOf(project).scope;
}

Wardrobe::Wardrobe(Nodes lines, Textures textures)
    : m_lines(std::move(lines)), m_textures(std::move(textures)), m_rig(find("rig", {}))
{
    std::vector<std::string> fingerprints{m_textures.fingerprint()};
    for (const Node& line : m_lines) {
        if (!listHolds("rig texture defs pose base item badge kit shot", line.keyword))
            line.fail("unknown keyword '{}'", line.keyword);
        if (line.keyword == "pose")
            m_poses[line.word(0)] = readPose(line, 1, m_rig, m_poses);
        fingerprints.push_back(line.fingerprint());
    }
    m_digest = nameByContent("", fingerprints);
}

std::vector<const Node*> Wardrobe::findAll(std::string_view keyword,
                                           std::initializer_list<std::string_view> words) const
{
    std::vector<const Node*> found;
    for (const Node& line : m_lines) {
        if (line.keyword == keyword && line.arguments.size() >= words.size() &&
            std::ranges::equal(words, std::span(line.arguments).first(words.size()), {}, {}, &Word::text))
            found.push_back(&line);
    }
    return found;
}

const Node& Wardrobe::find(std::string_view keyword, std::initializer_list<std::string_view> words) const
{
    const std::vector<const Node*> found = findAll(keyword, words);
    if (found.size() != 1)
        m_lines.front().fail("the avatars need exactly one '{} {}'", keyword, fmt::join(words, " "));
    return *found.front();
}

const Node& Wardrobe::base(const AvatarRecord& look) const
{
    return find("base", {wordOf(look.sex()), std::to_string(look.getBaseAvatarNumber())});
}

const Node& Wardrobe::item(const AvatarRecord& look, ItemCategory category) const
{
    const std::vector<const Node*> items = findAll("item", {wordOf(look.sex()), wordOf(category)});
    if (items.size() != k_itemsPerCategory) {
        // The first line too many, or the last of too few, is where the author has just been.
        const Node* blamed = items.empty() ? &m_lines.front() : items.back();
        if (items.size() > k_itemsPerCategory)
            blamed = items[k_itemsPerCategory];
        blamed->fail("there are {} lines 'item {} {}': a figure has {} of each kind, neither more nor fewer",
                     items.size(), wordOf(look.sex()), wordOf(category), k_itemsPerCategory);
    }
    return *items.at(look.item(category));
}

std::string Wardrobe::itemFile(const AvatarRecord& look, ItemCategory category) const
{
    const Node& line = item(look, category);
    const std::string folder = fmt::format("database/avatar/{}/{}/", wordOf(look.sex()), wordOf(category));
    if (category == k_itemEyewear && line.children.empty())
        return fmt::format("{}_offline/gameshows/{}_eyes_noeyewear_mat0001.mdl", folder, tagOf(look.sex()));

    // Previews go by the name without its folder: one for each colour of hair, but one for all colours of skin.
    const std::string stem = fmt::format("{}_{}_{}", tagOf(look.sex()), wordOf(category), line.word(2));
    const int number = look.getBaseAvatarNumber();
    if (category == k_itemHairstyle)
        return fmt::format("{}{}{}.mdl", folder, stem, number);
    return usesPalette(line) ? fmt::format("{}{}/{}.mdl", folder, number, stem) : folder + stem + ".mdl";
}

ModelStyle Wardrobe::styleOf(const AvatarRecord& look) const
{
    ModelStyle style{.rig = &m_rig};
    const Node& line = base(look);
    for (const Word& color : line.options)
        style.palette[color.key] = line.toColor(color.text);
    return style;
}

Mesh Wardrobe::meshOf(const AvatarRecord& look, std::span<const std::string> parts) const
{
    Mesh mesh;
    const auto add = [&](std::string_view part, const Node& line) {
        if (parts.empty() || std::ranges::count(parts, part))
            std::ranges::move(buildMesh(line), std::back_inserter(mesh));
    };
    for (const std::string_view part : k_faceParts)
        add(part, base(look).child(part));
    for (const ItemCategory category : k_itemCategories)
        add(wordOf(category), item(look, category));
    add("badge", find("badge", {wordOf(look.sex())}));
    return mesh;
}

SceneFiles Wardrobe::makeModels(Sex sex) const
{
    const std::string folder = fmt::format("database/avatar/{}/", wordOf(sex));
    SceneFiles files(folder + "paint/");
    const std::string& skeleton = files.add(folder + "rig.skl", m_rig.skeleton().write());
    for (int number = 1; number <= k_baseAvatarsPerSex; ++number) {
        AvatarRecord look = plainLook(sex, number);
        const auto addModel = [&](const std::string& name, const Node& line) {
            return files.has(name)
                       ? name
                       : files.add(name, files.makeModel(buildMesh(line), m_textures, styleOf(look)).write());
        };

        Lists lists{{"rigg", {skeleton}}};
        for (const std::string_view part : k_faceParts)
            lists[std::string(part)] = {
                addModel(fmt::format("{}{}{}.mdl", folder, part, number), base(look).child(part))};
        for (const ItemCategory category : k_itemCategories) {
            std::vector<std::string>& options = lists[k_optionLists[category - k_itemHairstyle]];
            for (int index = 0; index < k_itemsPerCategory; ++index) {
                look.item(category) = index;
                if (std::ranges::count(options, itemFile(look, category)))
                    item(look, category).fail("there is already such an item");
                options.push_back(addModel(itemFile(look, category), item(look, category)));
            }
        }
        files.add(FString::toAscii(look.baseAvatar), toXml(lists));
        addModel(fmt::format("database/avatar/accessories/gameshows/_offline/{}_nametag_matvlvo.mdl", tagOf(sex)),
                 find("badge", {wordOf(sex)}));
    }
    return files;
}

SceneFiles Wardrobe::makeKit(const Node& kit) const
{
    kit.expect(2, 2);
    SceneFiles files("");
    Lists lists;
    for (const Node& line : kit.children) {
        std::vector<std::string>& variants = lists[line.word(0)];
        if (line.keyword == "clip") {
            const std::string name = fmt::format("database/animation/{}/{}/{}{}.anm", kit.word(0), kit.word(1),
                                                 FString::toLower(line.word(0)), variants.size() + 1);
            variants.push_back(files.add(name, bakeClip(line, m_rig, m_poses).write()));
        } else if (line.keyword == "same" && lists.contains(line.word(1))) {
            variants = lists[line.word(1)];
        } else {
            line.fail("expected 'clip KIND FRAMES', or 'same KIND EARLIER_KIND'");
        }
    }
    files.add(FString::toAscii(AvatarRecord::animationKitFile(sexOf(kit, 0), attitudeOf(kit, 1))), toXml(lists));
    return files;
}

} // namespace contentc
