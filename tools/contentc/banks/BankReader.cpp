#include "contentc/banks/BankReader.h"

#include "contentc/source/Parser.h"
#include "framework/core/FString.h"

#include <algorithm>

namespace contentc {
namespace {

struct KindTraits {
    std::string_view word;
    BindingMember::Fetch fetch;
    std::string_view className;
};

/// In the order of BankObject::Kind.
constexpr KindTraits k_kinds[] = {
    {"text", BindingMember::k_text},
    {"line", BindingMember::k_line},
    {"picture", BindingMember::k_asset, "FPixmap"},
    {"video", BindingMember::k_asset, "FVideoAsset"},
    {"font", BindingMember::k_asset, "FFont"},
    {"skin", BindingMember::k_asset, "FButtonSkin"},
    {"sound", BindingMember::k_asset, "FSample"},
};

BindingMember memberFor(const BankObject& object, const Location& where)
{
    const KindTraits& traits = k_kinds[object.kind];
    return {.fetch = traits.fetch, .className = std::string(traits.className), .where = where};
}

} // namespace

BankReader::BankReader(Project& project, ObjectIds& ids, Bank& bank, const PreviewOptions* preview)
    : m_project(project), m_ids(ids), m_bank(bank), m_preview(preview), m_kit(&project.kit())
{
}

void BankReader::read()
{
    Sources& sources = m_project.sources();
    if (!m_bank.entry.folder.empty())
        m_lines = sources.read(sources.files(m_bank.entry.folder), &m_project.kitScope());
    m_kit.addDefinitions(m_lines, sources);
    for (const Nodes* lines : {&m_project.kitNodes(), &std::as_const(m_lines)}) {
        for (const Node& line : *lines) {
            if (line.keyword == "typeface")
                m_typefaces[line.word(0)] = &line;
        }
    }

    // In this order a line can name what stands anywhere in the bank.
    declareAll(m_lines, false);
    declareAll(m_lines, true);
    readChildren(m_lines, {FRect::at({}, k_screenSize)}, m_bank.records.root);
    checkRowsAndLinks();
}

BankReader::Name BankReader::readName(const Node& line)
{
    const std::string& word = line.word(0);
    if (word == "-")
        return {};
    const std::size_t bracket = word.find('[');
    Name name{.member = word.substr(0, bracket), .full = word};
    if (name.member.empty() || !isNameStart(name.member[0]) || !std::ranges::all_of(name.member, isNameCharacter))
        line.fail("'{}' is not a name: write name, name[index], name[] or -", word);
    if (bracket == std::string::npos)
        return name;

    if (word.ends_with("[]")) {
        const auto row = std::ranges::find(m_bank.members, name.member, &BindingMember::name);
        name.index = row == m_bank.members.end() ? 0 : row->items.rbegin()->first + 1;
    } else if (word.ends_with(']')) {
        name.index = FString::parse<int>(word.substr(bracket + 1, word.size() - bracket - 2));
    }
    if (name.index.value_or(-1) < 0)
        line.fail("'{}' has no index that can be read", word);
    name.full = fmt::format("{}[{}]", name.member, *name.index);
    return name;
}

BindingMember& BankReader::addMember(const Name& name, BindingMember model, BindingMember::Item item)
{
    model.name = name.member;
    if (model.shape != BindingMember::k_map)
        model.shape = name.index ? BindingMember::k_array : BindingMember::k_single;
    if (model.name == "bank")
        model.where.fail("the name 'bank' is the binding's own");
    auto member = std::ranges::find(m_bank.members, model.name, &BindingMember::name);
    if (member == m_bank.members.end()) {
        refuseHiding(model);
        member = m_bank.members.insert(member, model);
    }

    const std::string first = member->where.outermost().text();
    if (member->shape != model.shape || !member->items.emplace(name.index.value_or(0), std::move(item)).second)
        model.where.fail("duplicate name '{}': {} has it too", name.full, first);
    if (member->fetch != model.fetch || member->className != model.className)
        model.where.fail("'{}' is of another kind than the first of its row, at {}", name.full, first);
    return *member;
}

/// A name that a bank below has already would hide that one, from the code of the screen and from the lines here that
/// name it, so that each would silently reach another object than the one that it means.
void BankReader::refuseHiding(const BindingMember& member) const
{
    const auto owner = std::ranges::find_if(m_bank.below, [&](const Bank* bank) {
        return std::ranges::find(bank->members, member.name, &BindingMember::name) != bank->members.end();
    });
    if (owner != m_bank.below.end())
        member.where.fail("bank {} has a '{}' too: give this one a name of its own, or use that one",
                          (*owner)->entry.number, member.name);
}

const BankObject* BankReader::findObject(const std::string& name) const
{
    if (const auto own = m_bank.objects.find(name); own != m_bank.objects.end())
        return &own->second;
    for (const Bank* bank : m_bank.below) {
        if (const auto found = bank->objects.find(name); found != bank->objects.end())
            return &found->second;
    }
    return nullptr;
}

const BankObject& BankReader::object(const Node& line, const std::string& name, BankObject::Kind kind) const
{
    const BankObject* found = findObject(name);
    if (!found)
        line.fail("unknown {} '{}'", k_kinds[kind].word, name);
    if (found->kind != kind && !(kind == BankObject::k_text && found->kind == BankObject::k_line))
        line.fail("'{}' is a {}, not a {}", name, k_kinds[found->kind].word, k_kinds[kind].word);
    return *found;
}

ObjectId BankReader::namedId(const Node& line, std::string_view key)
{
    return line.findOption(key) ? m_ids.claim(line.integerOption(key, 0), line.where)
                                : m_ids.nextNamed(m_bank.entry.number, line.where);
}

ObjectId BankReader::share(const std::string& content, const Location& where, const std::function<void(ObjectId)>& add)
{
    for (const Bank* bank : m_bank.below) {
        if (const auto found = bank->unnamed.find(content); found != bank->unnamed.end())
            return found->second;
    }
    ObjectId& id = m_bank.unnamed[content];
    if (!id) {
        id = m_ids.nextUnnamed(m_bank.entry.number, where);
        add(id);
    }
    return id;
}

void BankReader::declareAll(const Nodes& lines, bool skins)
{
    for (const Node& line : lines) {
        if (line.keyword == "group")
            declareAll(line.children, skins);
        else if (line.keyword == "names" && skins)
            declareMap(line);
        else if (declaresObject(line) && (line.keyword == "skin") == skins)
            declare(line);
    }
}

void BankReader::declare(const Node& line)
{
    const Name name = readName(line);
    if (name.member.empty())
        line.fail("a {} needs a name", line.keyword);
    const BankObject made = readObject(line);
    addMember(name, memberFor(made, line.where), {.id = made.id, .voice = made.voice});
    m_bank.objects[name.full] = made;
}

void BankReader::declareMap(const Node& line)
{
    line.expect(1, 1);
    if (line.children.empty())
        line.fail("a name map needs at least one line under it");
    Name name = readName(line);
    name.index = 0;
    std::set<std::string> keys;
    const auto add = [&](const Node& entry, const std::string& key, const BankObject& made) {
        if (!keys.insert(key).second)
            entry.fail("duplicate key '{}'", key);
        BindingMember model = memberFor(made, entry.where);
        model.shape = BindingMember::k_map;
        addMember(name, model, {key, made.id, made.voice});
        m_bank.objects.emplace(key, made);
        ++*name.index;
    };
    for (const Node& entry : line.children) {
        if (entry.keyword == "rendered") {
            for (const auto& [key, made] : readRendered(entry))
                add(entry, key, made);
        } else if (entry.keyword == "same") {
            entry.expect(2, 2);
            const BankObject* known = findObject(entry.word(1));
            if (!known)
                entry.fail("unknown name '{}'", entry.word(1));
            add(entry, entry.word(0), *known);
        } else {
            add(entry, entry.word(0), readObject(entry));
        }
    }
}

void BankReader::checkRowsAndLinks() const
{
    for (const BindingMember& member : m_bank.members) {
        for (int index = 0; index < std::ssize(member.items); ++index) {
            if (!member.items.contains(index))
                member.where.fail("the row '{}' lacks its item {}", member.name, index);
        }
    }
    for (const auto& [name, where] : m_links) {
        if (!m_widgetNames.contains(name))
            where.fail("unknown widget '{}'", name);
    }
}

} // namespace contentc
