#pragma once

#include "framework/files/ByteReader.h"
#include "framework/ui/FWatched.h"
#include "framework/ui/screen/FScreenObjectTable.h"
#include "platform/Input.h"

#include <cstdint>
#include <utility>

class FPixmap;
class FUiFactory;
class FWidget;
class FWidgetContainer;

/// Reads the fields of a screen file, turning ids into objects and widget records into widgets.
class FBankReader : public BigEndianReader {
public:
    using Widgets = std::map<ScreenFile::NameKey, FHandle<FWidget>>;

    FBankReader(ByteView bytes, const FScreenObjectTable& objects, const FUiFactory& factory)
        : BigEndianReader(bytes), m_objects(objects), m_factory(factory)
    {
    }

    /// Only 1 is true.
    bool readFlag() { return readUChar() == 1; }
    double readFixed() { return readInt() / ScreenFile::k_fixedPoint; }
    int readShortCount();
    FPoint readPoint() { return {readInt(), readInt()}; }
    FPoint readShortPoint() { return {readShort(), readShort()}; }
    /// Whether a place read as an int32 point lies within the 16-bit reach of the widgets' own coordinates. Beyond it
    /// the sums that place widgets and their texts would overflow.
    static bool withinReach(FPoint point)
    {
        return std::in_range<std::int16_t>(point.x) && std::in_range<std::int16_t>(point.y);
    }
    FColor readRgb();
    FColor readColor();

    /// These read an id, and give null for 0.
    FText readText();
    template <class Asset>
    FHandle<Asset> readAsset()
    {
        const ScreenFile::ObjectId id = readUShort();
        return id != 0 ? m_objects.findAsset<Asset>(id) : nullptr;
    }
    /// A video stands as its first frame.
    FHandle<FPixmap> readPicture();

    /// Reads, for each key in turn, the widget that it moves the focus to. That may come later in the file.
    void readLinks(FWidget& widget, std::initializer_list<KeyCode> keys);
    /// Makes the widget of the next record, adds it to its parent, and has it read the rest.
    void readChild(FWidgetContainer& parent);
    /// Reads the whole tree into a container that exists already.
    void readRoot(FWidgetContainer& root);

    /// The widgets that were read and have a name.
    Widgets takeWidgets() { return std::move(m_widgets); }

private:
    struct Link {
        FWatched<FWidget> from;
        KeyCode key;
        ScreenFile::NameKey to;
    };

    void resolveLinks();

    const FScreenObjectTable& m_objects;
    const FUiFactory& m_factory;
    Widgets m_widgets;
    std::vector<Link> m_links;
    int m_nesting = 0;
};
