#include "framework/ui/screen/ScreenFile.h"

#include "framework/core/FDebug.h"
#include "framework/files/ByteWriter.h"

#include <array>
#include <cmath>

namespace ScreenFile {
namespace {

/// In the order of the alternatives of `Asset::part` and `Widget::part`.
constexpr std::array k_assetTypes{ObjectType::k_pixmap, ObjectType::k_font, ObjectType::k_sample, ObjectType::k_video,
                                  ObjectType::k_buttonSkin};
constexpr std::array k_widgetTypes{k_placeholder, k_container, k_image, k_button, k_label, k_textField, k_rectangle};

class Writer : public BigEndianWriter {
public:
    void put(const Bank& bank)
    {
        writeBytes(asBytes(k_magic));
        writeInt32(k_version);
        putShort(bank.texts.size() + bank.assets.size());
        for (const Text& text : bank.texts)
            putRecord(ObjectType::k_text, text);
        for (const Asset& asset : bank.assets)
            putRecord(k_assetTypes[asset.part.index()], asset);

        putShort(bank.views.size());
        for (const View& view : bank.views)
            put(view);
        writeInt32(bank.referenceSize.width);
        writeInt32(bank.referenceSize.height);
        put(Widget{.rect = FRect::at({}, k_screenSize), .part = bank.root});
    }

private:
    template <class Object>
    void putRecord(ObjectType type, const Object& object)
    {
        FDebug::check(object.id != 0, "An object of a screen file needs an id");
        Writer body;
        body.put(object);
        writeByte(static_cast<int>(type));
        writeInt16(object.id);
        writeString(asText(body.bytes()));
    }

    void put(const Text& text)
    {
        if (text.name.size() > k_maxTextName)
            FDebug::Failure().raise("The name of text {} is too long", text.name);
        writeString(text.name);
        putShort(text.variants.size());
        for (const std::string& variant : text.variants)
            writeString(variant);
    }

    void put(const Asset& asset)
    {
        writeByte(asset.flags);
        writeString(asset.file);
        std::visit([this](const auto& part) { put(part); }, asset.part);
    }

    void put(const Font&) { writeByte(0); }
    void put(const Sample& sample) { writeInt32(sample.lengthMs); }
    void put(const Video&) {}

    void put(const Pixmap& pixmap)
    {
        writeByte(pixmap.pixelHitTest);
        writeByte(0);
        putShorts(pixmap.pivot);
    }

    void put(const ButtonSkin& skin)
    {
        for (const ButtonSkin::State& state : {skin.normal, skin.pressed, skin.hover, skin.disabled}) {
            writeInt16(state.image);
            put(state.imageColor);
            putShorts(state.shadowOffset);
            writeInt16(state.font);
            put(state.textColor);
            putShorts(state.textShadowOffset);
            writeInt16(state.sound);
            writeInt32(state.feedback);
        }
        putShorts(skin.hitOffsets.topLeft());
        putShorts({skin.hitOffsets.right, skin.hitOffsets.bottom});
    }

    void put(const View& view)
    {
        writeInt32(view.x);
        putFixed(view.y);
        putFixed(view.depth);
    }

    void put(const Widget& widget)
    {
        writeInt32(widget.key);
        writeInt32(widget.type.value_or(k_widgetTypes[widget.part.index()]));
        putShorts(widget.rect.topLeft());
        putShorts({widget.rect.width(), widget.rect.height()});
        writeByte(0);
        writeByte(widget.visible);
        std::visit([this](const auto& part) { put(part); }, widget.part);
    }

    void put(const Placeholder&) {}
    void put(const Image& image) { writeInt16(image.image); }
    void put(const Rectangle& rectangle) { put(rectangle.color); }

    void put(const Container& container)
    {
        putInts(container.contentOffset);
        putFixed(container.depth);
        putFixed(container.scale.x);
        putFixed(container.scale.y);
        putShort(container.children.size());
        for (const Widget& child : container.children)
            put(child);
    }

    void put(const Button& button)
    {
        writeInt16(button.skin);
        writeInt16(button.caption);
        writeByte(button.imageAlignment);
        putFixed(button.imageScale);
        put(button.placement);
        writeByte(button.enabled);
        const Navigation& to = button.navigation;
        for (const NameKey target : {to.up, to.down, to.left, to.right, to.shiftTab, to.tab})
            writeInt32(target);
    }

    void put(const Label& label)
    {
        writeInt16(label.font);
        writeInt16(label.text);
        put(label.placement);
        putRgb(label.color);
        writeByte(label.wordWrap);
    }

    void put(const TextField& field)
    {
        put(field.label);
        put(field.selectionColor);
        writeInt32(field.shiftTab);
        writeInt32(field.tab);
    }

    void put(const TextPlacement& placement)
    {
        writeByte(placement.horizontalAlignment);
        writeByte(placement.verticalAlignment);
        putInts(placement.offset);
    }

    void put(FColor color)
    {
        putRgb(color);
        writeByte(color.a);
    }

    void putRgb(FColor color) { writeBytes(std::array{color.r, color.g, color.b}); }
    void putFixed(double value) { writeInt32(std::llround(value * k_fixedPoint)); }

    void putInts(FPoint point)
    {
        writeInt32(point.x);
        writeInt32(point.y);
    }

    void putShorts(FPoint point)
    {
        putShort(point.x);
        putShort(point.y);
    }

    template <class Integer>
    void putShort(Integer value)
    {
        if (!std::in_range<std::int16_t>(value))
            FDebug::Failure().raise("{} does not fit the 16 bits that a screen file has for it", value);
        writeInt16(static_cast<std::int16_t>(value));
    }
};

} // namespace

std::string fileName(int bank)
{
    return fmt::format("{:03}/GWScreen", bank);
}

Bytes write(const Bank& bank)
{
    Writer writer;
    writer.put(bank);
    return writer.take();
}

} // namespace ScreenFile
