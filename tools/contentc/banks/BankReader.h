#pragma once

#include "contentc/Project.h"
#include "contentc/banks/Bank.h"
#include "contentc/banks/ObjectIds.h"

namespace contentc {

/// How a bank is changed to be looked at: it has no sound, labels show their samples, and the game's own widget
/// classes give way to those they derive from.
struct PreviewOptions {
    /// Names of widgets, or of whole rows.
    std::set<std::string> show;
    std::set<std::string> hide;
    /// Marks become tinted rectangles.
    bool marks = false;
};

/// Reads the lines of one bank into its records and members, and adds the jobs that make its assets.
/// docs/content.md describes the lines.
class BankReader final {
public:
    BankReader(Project& project, ObjectIds& ids, Bank& bank, const PreviewOptions* preview);

    void read();

private:
    using Container = ScreenFile::Container;
    using Widget = ScreenFile::Widget;

    /// A line's first argument: `title`, `cards[2]`, `cards[]` for the next of a row, or `-` for no name.
    struct Name {
        std::string member;
        std::optional<int> index;
        std::string full;
    };

    /// What can be seen of a container, and how finely the drawings in it are made.
    struct Canvas {
        FRect area;
        int detail = 1;
    };

    /// A widget's line, cut into its parts.
    struct WidgetLine {
        const Node& line;
        Name name;
        std::vector<int> numbers;
        std::vector<std::string> texts;
        Canvas canvas; ///< The parent's.

        /// Fails unless the line gives x, y, width and height, or x and y when the size is known otherwise.
        FRect rect(std::optional<FSize> knownSize = {}) const;
    };

    // Names and members: BankReader.cpp
    Name readName(const Node& line);
    BindingMember& addMember(const Name& name, BindingMember model, BindingMember::Item item);
    void refuseHiding(const BindingMember& member) const;
    const BankObject* findObject(const std::string& name) const;
    const BankObject& object(const Node& line, const std::string& name, BankObject::Kind kind) const;
    ObjectId namedId(const Node& line, std::string_view key = "id");
    /// The id of the unnamed object with that content, here or in a bank below; `add` makes it when there is none.
    ObjectId share(const std::string& content, const Location& where, const std::function<void(ObjectId)>& add);
    void declareAll(const Nodes& lines, bool skins);
    void declare(const Node& line);
    void declareMap(const Node& line);
    void checkRowsAndLinks() const;

    // Texts and assets: BankReaderAssets.cpp
    static bool declaresObject(const Node& line);
    BankObject readObject(const Node& line);
    BankObject readText(const Node& line);
    BankObject readSpoken(const Node& line);
    BankObject readSound(const Node& line);
    BankObject readPicture(const Node& line);
    /// `rendered portraits W H` or `rendered items W H`: the look editor's pictures, by key.
    std::vector<std::pair<std::string, BankObject>> readRendered(const Node& line);
    BankObject readVideo(const Node& line);
    BankObject readFont(const Node& line);
    BankObject readSkin(const Node& line, FSize size, std::optional<ObjectId> id);
    ScreenFile::ButtonSkin::State readLook(const Node& skin, const Node& look, const FRect& area);
    BankObject fontOf(const Node& line);
    JobId planAtlas(const Node& line, const std::string& typeface, double size);
    Localized document(const Node& line, std::span<const Node> drawing, const FRect& area,
                       std::string under = {}) const;
    ObjectId drawPicture(const Node& line, std::span<const Node> drawing, const Canvas& canvas, bool cropToInk);
    void addAsset(ScreenFile::Asset asset, JobId job);

    // Widgets and views: BankReaderWidgets.cpp
    void readChildren(const Nodes& lines, const Canvas& canvas, Container& parent);
    Widget readWidget(const Node& line, const Canvas& canvas);
    WidgetLine splitWidgetLine(const Node& line, const Canvas& canvas);
    Widget readGroup(const WidgetLine& given);
    Widget readImage(const WidgetLine& given);
    Widget readLabel(const WidgetLine& given);
    Widget readField(const WidgetLine& given);
    Widget readButton(const WidgetLine& given);
    Widget readFill(const WidgetLine& given);
    Widget readMark(const WidgetLine& given);
    ObjectId readCaption(const WidgetLine& given, const BankObject& font, FSize room, bool wraps);
    ScreenFile::NameKey link(const Node& line, std::string_view key);
    void bindWidget(const WidgetLine& given, std::string_view className, Widget& widget);
    void bindHandler(const Node& line, BindingMember& member);
    void adaptForPreview(const Name& name, Widget& widget) const;
    void readView(const Node& line);

    Project& m_project;
    ObjectIds& m_ids;
    Bank& m_bank;
    const PreviewOptions* m_preview;
    Nodes m_lines;
    SvgKit m_kit;
    std::map<std::string, const Node*> m_typefaces;
    std::set<std::string> m_widgetNames;
    /// The names that `up=`, `tab=` and the like give, to be checked when all widgets are known.
    std::vector<std::pair<std::string, Location>> m_links;
};

} // namespace contentc
