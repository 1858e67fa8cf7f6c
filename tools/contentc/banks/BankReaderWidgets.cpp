#include "contentc/banks/BankReader.h"
#include "contentc/banks/Camera.h"
#include "contentc/banks/Wording.h"
#include "contentc/source/Expression.h"
#include "framework/core/Hash.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace contentc {
namespace {

using ScreenFile::TextPlacement;

constexpr int k_farthest = 16000;
constexpr int k_centeredImage = 4;
constexpr int k_stretchedImage = 9;
/// Room at the sides for glyphs that overhang their pen.
constexpr int k_textInset = 2;
constexpr int k_captionInset = 8;

int choiceOf(const Node& line, std::string_view key, std::array<std::string_view, 3> words)
{
    const auto found = std::ranges::find(words, line.option(key, words[1]));
    if (found == words.end())
        line.fail("{}= is {}, {} or {}", key, words[0], words[1], words[2]);
    return static_cast<int>(found - words.begin());
}

/// A centred text keeps the automatic anchor, and so stays centred when code resizes its widget.
TextPlacement placementOf(const Node& line, FSize size, int inset)
{
    const int column = choiceOf(line, "align", {"left", "center", "right"});
    const int row = choiceOf(line, "valign", {"top", "middle", "bottom"});
    TextPlacement placement{.horizontalAlignment = column + 1, .verticalAlignment = std::array{1, 2, 5}[row]};
    const std::vector<double> nudge = line.numbersOption("nudge", {0, 0});
    if (column != 1 || line.findOption("nudge")) {
        placement.offset = {inset + (size.width - 2 * inset) * column / 2 + static_cast<int>(nudge[0]),
                            size.height * row / 2 + static_cast<int>(nudge[1])};
    }
    return placement;
}

std::uint32_t typeHashOf(const Node& line)
{
    const std::string* text = line.findOption("hash");
    if (!text)
        return nameKey(line.option("as"));
    std::uint32_t hash = 0;
    const char* end = text->data() + text->size();
    if (!text->starts_with("0x") || std::from_chars(text->data() + 2, end, hash, 16).ptr != end)
        line.fail("hash= is a 32-bit number that starts with 0x");
    return hash;
}

} // namespace

FRect BankReader::WidgetLine::rect(std::optional<FSize> knownSize) const
{
    if (numbers.size() == 2 && knownSize)
        return FRect::at({numbers[0], numbers[1]}, *knownSize);
    if (numbers.size() != 4)
        line.fail("'{}' needs x, y, width and height", line.keyword);
    if (numbers[2] < 0 || numbers[3] < 0)
        line.fail("a width or a height cannot be negative");
    return FRect::at({numbers[0], numbers[1]}, {numbers[2], numbers[3]});
}

void BankReader::readChildren(const Nodes& lines, const Canvas& canvas, Container& parent)
{
    const bool isTop = &parent == &m_bank.records.root;
    for (auto line = lines.begin(); line != lines.end(); ++line) {
        if (declaresObject(*line) || line->keyword == "names" || (isTop && listHolds("defs typeface", line->keyword)))
            continue;
        if (line->keyword == "view" && isTop) {
            readView(*line);
        } else if (isDrawing(*line)) {
            const auto end = std::find_if_not(line, lines.end(), isDrawing);
            parent.children.push_back({.part = ScreenFile::Image{drawPicture(*line, {line, end}, canvas, true)}});
            line = end - 1;
        } else {
            parent.children.push_back(readWidget(*line, canvas));
        }
        if (!m_bank.entry.ownsWidgets())
            line->fail("bank {} is not a screen's own, so it has no widgets or views", m_bank.entry.number);
    }
}

ScreenFile::Widget BankReader::readWidget(const Node& line, const Canvas& canvas)
{
    struct WidgetKind {
        std::string_view keyword;
        std::string_view className;
        Widget (BankReader::*read)(const WidgetLine&);
        std::string_view options;
    };
    static constexpr WidgetKind k_kinds[] = {
        {"group", "FWidgetContainer", &BankReader::readGroup, "depth scale offset canvas detail"},
        {"image", "FImage", &BankReader::readImage, "picture"},
        {"label", "FLabel", &BankReader::readLabel, "font size color align valign nudge text sample"},
        {"field", "FTextField", &BankReader::readField,
         "font size color align valign nudge text sample selection tab backTab"},
        {"button", "FButton", &BankReader::readButton,
         "skin margin font size color align valign nudge text sample click sound hoverSound up down left right tab "
         "backTab"},
        {"fill", "FRectangle", &BankReader::readFill, "color"},
        {"mark", "FPlaceholder", &BankReader::readMark, ""},
    };
    const auto kind = std::ranges::find(k_kinds, line.keyword, &WidgetKind::keyword);
    if (kind == std::end(k_kinds))
        line.fail("unknown keyword or template '{}'", line.keyword);
    line.expect(1, Node::k_any, fmt::format("as hash {}", kind->options));
    if (!line.children.empty() && listHolds("fill mark", line.keyword))
        line.children[0].fail("nothing can stand under a {}", line.keyword);

    const WidgetLine given = splitWidgetLine(line, canvas);
    Widget widget = (this->*kind->read)(given);
    widget.visible = !line.hasFlag("hidden") && (line.keyword != "mark" || line.findOption("as"));
    bindWidget(given, kind->className, widget);
    if (m_preview)
        adaptForPreview(given.name, widget);
    return widget;
}

BankReader::WidgetLine BankReader::splitWidgetLine(const Node& line, const Canvas& canvas)
{
    WidgetLine given{.line = line, .name = readName(line), .canvas = canvas};
    const bool takesText = listHolds("label field button", line.keyword);
    for (const Word& word : std::span(line.arguments).subspan(1)) {
        const std::optional<double> number = parseNumber(word.text);
        if (word.quoted && takesText)
            given.texts.push_back(word.text);
        else if (number && std::abs(*number) <= k_farthest)
            given.numbers.push_back(static_cast<int>(std::lround(*number)));
        else if (!listHolds("hidden clickThrough", word.text) && !(takesText && listHolds("wrap disabled", word.text)))
            line.fail("'{}' cannot use '{}'", line.keyword, word.text);
    }
    return given;
}

ScreenFile::Widget BankReader::readGroup(const WidgetLine& given)
{
    const Node& line = given.line;
    const FRect rect = given.numbers.empty() ? given.canvas.area : given.rect();
    const FPoint origin = given.numbers.empty() ? rect.topLeft() : FPoint{};
    const std::vector<double> offset = line.numbersOption("offset", {1.0 * origin.x, 1.0 * origin.y});
    const std::vector<double> scale = line.numbersOption("scale", {1, 1});
    Container container{.contentOffset = {static_cast<int>(offset[0]), static_cast<int>(offset[1])},
                        .scale = {static_cast<float>(scale[0]), static_cast<float>(scale[1])}};
    if (line.findOption("depth")) {
        if (line.numberOption("depth", 1) <= homeDepth())
            line.fail("a group at that depth is behind the camera");
        placeAtDepth(container, line.numberOption("depth", 1));
    }

    const std::vector<double> seen =
        line.numbersOption("canvas", {1.0 * origin.x, 1.0 * origin.y, 1.0 * rect.width(), 1.0 * rect.height()});
    const auto pixels = [&](std::size_t index) { return static_cast<int>(seen[index]); };
    const int detail = line.integerOption("detail", given.canvas.detail);
    if (detail != 1 && detail != 2)
        line.fail("detail= is 1 or 2");
    readChildren(line.children, {FRect::at({pixels(0), pixels(1)}, {pixels(2), pixels(3)}), detail}, container);
    return {.rect = rect, .part = std::move(container)};
}

ScreenFile::Widget BankReader::readImage(const WidgetLine& given)
{
    const Node& line = given.line;
    if (const std::string* name = line.findOption("picture")) {
        if (!line.children.empty())
            line.fail("an image has picture= or a drawing, not both");
        const BankObject& picture = object(line, *name, BankObject::k_picture);
        return {.rect = given.rect(picture.size), .part = ScreenFile::Image{picture.id}};
    }
    if (line.children.empty())
        return {.rect = given.rect(), .part = ScreenFile::Image{}};
    if (given.numbers.empty())
        return {.part = ScreenFile::Image{drawPicture(line, line.children, given.canvas, true)}};
    const FRect rect = given.rect();
    return {.rect = rect,
            .part = ScreenFile::Image{
                drawPicture(line, line.children, {FRect::at({}, rect.size()), given.canvas.detail}, false)}};
}

ScreenFile::Widget BankReader::readLabel(const WidgetLine& given)
{
    const Node& line = given.line;
    const FRect rect = given.rect();
    const BankObject font = fontOf(line);
    const bool wraps = line.hasFlag("wrap");
    return {.rect = rect,
            .part =
                ScreenFile::Label{.font = font.id,
                                  .text = readCaption(given, font, {rect.width() - k_textInset, rect.height()}, wraps),
                                  .placement = placementOf(line, rect.size(), k_textInset),
                                  .color = line.colorOption("color", k_white),
                                  .wordWrap = wraps}};
}

ScreenFile::Widget BankReader::readField(const WidgetLine& given)
{
    Widget widget = readLabel(given);
    widget.part = ScreenFile::TextField{.label = std::get<ScreenFile::Label>(widget.part),
                                        .selectionColor = given.line.colorOption("selection", k_black.withAlpha(96)),
                                        .shiftTab = link(given.line, "backTab"),
                                        .tab = link(given.line, "tab")};
    return widget;
}

ScreenFile::Widget BankReader::readButton(const WidgetLine& given)
{
    const Node& line = given.line;
    const std::string* skinName = line.findOption("skin");
    const BankObject skin =
        skinName ? object(line, *skinName, BankObject::k_skin) : readSkin(line, given.rect().size(), std::nullopt);
    const FRect rect = given.rect(skin.size);
    if (skin.margin > 0 && rect.size() != skin.size)
        line.fail("a skin with a margin is not stretched, and this one is {} by {}", skin.size.width, skin.size.height);

    const FSize room{rect.width() - (rect.width() > rect.height() ? 2 * k_captionInset : 0), rect.height()};
    return {.rect = rect,
            .part = ScreenFile::Button{.skin = skin.id,
                                       .caption = readCaption(given, skin, room, false),
                                       .imageAlignment = skin.margin > 0 ? k_centeredImage : k_stretchedImage,
                                       .placement = placementOf(line, rect.size(), k_captionInset),
                                       .enabled = !line.hasFlag("disabled"),
                                       .navigation = {link(line, "up"), link(line, "down"), link(line, "left"),
                                                      link(line, "right"), link(line, "backTab"), link(line, "tab")}}};
}

ScreenFile::Widget BankReader::readFill(const WidgetLine& given)
{
    return {.rect = given.numbers.empty() ? given.canvas.area : given.rect(),
            .part = ScreenFile::Rectangle{given.line.toColor(given.line.option("color"))}};
}

ScreenFile::Widget BankReader::readMark(const WidgetLine& given)
{
    return {.rect = given.rect(FSize{}), .part = ScreenFile::Placeholder{}};
}

/// The text of a label or a button, if it has one. Its `sample=` must fit too, but only a preview shows it.
ObjectId BankReader::readCaption(const WidgetLine& given, const BankObject& font, FSize room, bool wraps)
{
    const Node& line = given.line;
    const auto mustFit = [&](const Localized& text) {
        if (!font.font)
            line.fail("a text needs font=");
        m_bank.fits.push_back({text, *font.font, room, wraps, line.where});
    };
    const auto unnamedText = [&](const Localized& text) {
        return share("text " + text.english + '\0' + text.french, line.where, [&](ObjectId id) {
            m_bank.texts.push_back({id, given.name.full, text});
        });
    };

    ObjectId id = 0;
    if (const std::string* name = line.findOption("text")) {
        const BankObject& text = object(line, *name, BankObject::k_text);
        mustFit(text.text);
        id = text.id;
    } else if (!given.texts.empty() || line.findChild("en") || line.findChild("fr")) {
        const Localized text = readWording(line, given.texts);
        mustFit(text);
        id = unnamedText(text);
    }
    if (const std::string* sample = line.findOption("sample")) {
        const Localized text = Localized::split(*sample, line.where);
        mustFit(text);
        id = m_preview ? unnamedText(text) : id;
    }
    return id;
}

ScreenFile::NameKey BankReader::link(const Node& line, std::string_view key)
{
    const std::string* target = line.findOption(key);
    return target ? nameKey(m_links.emplace_back(*target, line.where).first) : 0;
}

void BankReader::bindWidget(const WidgetLine& given, std::string_view className, Widget& widget)
{
    const Node& line = given.line;
    if (line.findOption("as"))
        widget.type = typeHashOf(line);
    const bool isNamed = !given.name.member.empty();
    if (isNamed || line.hasFlag("clickThrough"))
        widget.key = nameKey(isNamed ? given.name.full : fmt::format("-{}", m_bank.clickThrough.size()));
    if (line.hasFlag("clickThrough"))
        m_bank.clickThrough.push_back(widget.key);
    if (!isNamed)
        return;
    m_widgetNames.insert(given.name.full);
    BindingMember& member = addMember(
        given.name, {.fetch = BindingMember::k_widget, .className = line.option("as", className), .where = line.where},
        {.id = widget.key});
    if (line.keyword == "button" && member.items.size() == 1)
        bindHandler(line, member);
}

/// A handler that `click=` names may be one that the bank has already, or a bank below. The usual name may not be:
/// two buttons that happen to be called alike would silently take over each other's clicks.
void BankReader::bindHandler(const Node& line, BindingMember& member)
{
    member.handler =
        line.option("click", fmt::format("on{:c}{}Clicked", std::toupper(member.name[0]), member.name.substr(1)));
    if (member.handler == "none")
        return member.handler.clear();
    const auto owner =
        std::ranges::find_if(m_bank.below, [&](auto* bank) { return bank->handlers.contains(member.handler); });
    if (owner != m_bank.below.end() && !line.findOption("click"))
        line.fail("bank {} has a handler '{}' too: rename this button, or say click={} to share it",
                  (*owner)->entry.number, member.handler, member.handler);
    member.declaresHandler = owner == m_bank.below.end() && m_bank.handlers.insert(member.handler).second;
}

void BankReader::adaptForPreview(const Name& name, Widget& widget) const
{
    const auto isListed = [&](const std::set<std::string>& names) {
        return !name.member.empty() &&
               (names.contains(name.full) || names.contains(name.member) || names.contains("all"));
    };
    widget.type.reset();
    widget.visible = (widget.visible || isListed(m_preview->show)) && !isListed(m_preview->hide);
    const auto* image = std::get_if<ScreenFile::Image>(&widget.part);
    const bool isBlank = std::holds_alternative<ScreenFile::Placeholder>(widget.part) || (image && !image->image);
    if (m_preview->marks && isBlank) {
        widget.part = ScreenFile::Rectangle{FColor::rgba(255, 0, 255, 70)};
        widget.rect =
            FRect::at(widget.rect.topLeft(), {std::max(widget.rect.width(), 5), std::max(widget.rect.height(), 5)});
        widget.visible = !isListed(m_preview->hide);
    }
}

void BankReader::readView(const Node& line)
{
    line.expect(2, 2, "zoom");
    const double zoom = line.numberOption("zoom", 1);
    if (zoom <= 0)
        line.fail("zoom= is above 0");
    for (const Bank* bank : m_bank.below) {
        if (!bank->records.views.empty())
            line.fail("bank {} lies under this one and has views too, which would come first", bank->entry.number);
    }
    m_bank.records.views.push_back(
        viewOf({static_cast<float>(line.number(0)), static_cast<float>(line.number(1))}, zoom));
}

} // namespace contentc
