#pragma once

#include "framework/core/FColor.h"
#include "framework/files/Bytes.h"
#include "platform/Geometry.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

/// What a screen file (a bank) holds, as plain records, and the writer that turns them into its bytes.
/// docs/formats.md gives the layout; the screen module and the widgets read it.
namespace ScreenFile {

inline constexpr std::string_view k_magic = "GWSc";
inline constexpr int k_version = 21;
inline constexpr std::size_t k_maxTextName = 127;
/// Scales, depths and views are stored in thousandths.
inline constexpr double k_fixedPoint = 1000;

/// Names an asset or a text. Ids are unique over all banks; 0 stands for none.
using ObjectId = std::uint16_t;
/// `nameKey` of a widget's name, unique within its bank; 0 for a widget that nobody looks for.
using NameKey = std::uint32_t;

enum class ObjectType : std::uint8_t {
    k_font = 1,
    k_pixmap = 3,
    k_sample = 4,
    k_text = 5,
    k_buttonSkin = 6,
    k_video = 7,
};

/// The type hashes of the framework's widgets.
enum WidgetType : std::uint32_t {
    k_container = 0xB7F8BDB2,
    k_image = 0x39C4B436,
    k_button = 0x36DF9795,
    k_label = 0x6187C023,
    k_textField = 0xB05CF6AE,
    k_rectangle = 0xB2106F13,
    k_placeholder = 0xF95D2D33,
};

struct Text {
    ObjectId id = 0;
    std::string name;
    std::vector<std::string> variants; ///< UTF-8. The bank-load context picks one.
};

struct Font {};

struct Pixmap {
    bool pixelHitTest = true; ///< Whether clear pixels let the pointer through.
    FPoint pivot;
};

struct Sample {
    int lengthMs = 0;
};

struct Video {};

struct ButtonSkin {
    struct State {
        ObjectId image = 0;
        FColor imageColor = k_white;
        FPoint shadowOffset;
        ObjectId font = 0;
        FColor textColor = k_black;
        FPoint textShadowOffset;
        ObjectId sound = 0; ///< Played on entering the state; the normal state's is the click.
        int feedback = 0;
    };

    State normal;
    State pressed;
    State hover;
    State disabled;
    FRect hitOffsets; ///< Added to the edges of the button, in pixels of the skin's image.
};

struct Asset {
    ObjectId id = 0;
    std::string file;   ///< Its name in the archives. A button skin has none.
    unsigned flags = 0; ///< `FAsset::Flag` bits.
    std::variant<Pixmap, Font, Sample, Video, ButtonSkin> part;
};

/// A place of the camera that looks at containers with a depth.
struct View {
    int x = 0;
    double y = 0;
    double depth = 0;
};

/// The x of a text offset that follows from the alignments.
inline constexpr int k_automaticOffset = -0x7FFFFFFF;

struct TextPlacement {
    int horizontalAlignment = 1; ///< 0 and 1 left, 2 centre, 3 and 4 right.
    int verticalAlignment = 3;   ///< 0 and 1 top, 2 middle, 3 baseline at the middle, 4 and 5 bottom.
    FPoint offset{k_automaticOffset, 0};
};

struct Widget;

struct Container {
    FPoint contentOffset;
    float depth = 0;
    FPointF scale{1, 1};
    std::vector<Widget> children; ///< The last is drawn on top.
};

struct Image {
    ObjectId image = 0;
};

/// Where the focus goes from a widget when a key is pressed.
struct Navigation {
    NameKey up = 0;
    NameKey down = 0;
    NameKey left = 0;
    NameKey right = 0;
    NameKey shiftTab = 0;
    NameKey tab = 0;
};

struct Button {
    ObjectId skin = 0;
    ObjectId caption = 0;
    int imageAlignment = 9; ///< 0 to 8 a cell of a three by three grid, row by row; 9 stretched.
    float imageScale = 1;
    TextPlacement placement{2, 2};
    bool enabled = true;
    Navigation navigation;
};

struct Label {
    ObjectId font = 0;
    ObjectId text = 0;
    TextPlacement placement;
    FColor color = k_white; ///< Its alpha is not stored.
    bool wordWrap = false;
};

struct TextField {
    Label label;
    FColor selectionColor = k_black;
    NameKey shiftTab = 0;
    NameKey tab = 0;
};

struct Rectangle {
    FColor color = k_white;
};

struct Placeholder {};

struct Widget {
    NameKey key = 0;
    FRect rect; ///< In the parent's coordinates.
    bool visible = true;
    std::variant<Placeholder, Container, Image, Button, Label, TextField, Rectangle> part;
    /// For a widget class of the game: its type hash. `part` is then that of the class it derives from, or
    /// `Placeholder` for one that derives from FWidget itself.
    std::optional<std::uint32_t> type;
};

struct Bank {
    std::vector<Text> texts;
    std::vector<Asset> assets;
    /// The rest is read only when the bank is loaded into a screen. Views are added to those it already has.
    std::vector<View> views;
    FSize referenceSize = k_screenSize;
    Container root;
};

/// The name of a bank's file in the archives: "007/GWScreen".
std::string fileName(int bank);

/// A number that does not fit its field is a failure.
Bytes write(const Bank& bank);

} // namespace ScreenFile
