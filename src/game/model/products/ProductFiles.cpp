#include "game/model/products/ProductFiles.h"

#include "framework/core/FString.h"
#include "framework/files/ByteReader.h"
#include "framework/files/ByteWriter.h"

#include <fmt/format.h>

namespace ProductFiles {
namespace {

constexpr std::size_t k_smallestRecord = 30;
constexpr float k_highestPrice = 1'000'000;

} // namespace

std::string recordFile(int number)
{
    return fmt::format("database/Products/data.u{:02}", number);
}

std::string scriptFile(ProductScript script, Language language)
{
    return fmt::format("database/Products/{}{}.txt", k_scriptNames[script],
                       language == Language::k_french ? ".fr" : "");
}

Bytes writeRecords(std::span<const Product> products)
{
    BigEndianWriter writer;
    writer.writeInt32(std::ssize(products));
    for (const Product& product : products) {
        writer.writeInt32(product.id);
        writer.writeFloat(product.price);
        writer.writeInt32(product.category);
        writer.writeInt16(product.isClickable);
        for (const std::wstring* text :
             {&product.name, &product.descriptions[0], &product.descriptions[1], &product.link})
            writer.writeString(FString::toUtf8(*text));
    }
    return writer.take();
}

std::vector<Product> readRecords(ByteView file)
{
    BigEndianReader reader(file);
    std::vector<Product> products(reader.readCount(k_smallestRecord));
    for (Product& product : products) {
        product.id = reader.readInt();
        product.price = reader.readFloat();
        product.category = static_cast<ProductCategory>(reader.readInt());
        product.isClickable = reader.readUShort() != 0;
        for (std::wstring* text : {&product.name, &product.descriptions[0], &product.descriptions[1], &product.link})
            *text = FString::fromUtf8(reader.readString());
        FDebug::checkFile(product.id > 0 && product.price > 0 && product.price <= k_highestPrice,
                          "A product's id or price is out of range");
    }
    return products;
}

std::string writeScript(std::span<const ScriptEntry> entries)
{
    std::string text;
    for (const ScriptEntry& entry : entries)
        for (const std::vector<int>& ids : entry)
            text += fmt::format("{}\n", fmt::join(ids, "\t"));
    return text;
}

std::vector<ScriptEntry> readScript(std::string_view text)
{
    const std::vector<std::string_view> lines = FString::split(text, '\n');
    std::vector<ScriptEntry> entries((lines.size() + k_scriptLineCount - 1) / k_scriptLineCount);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        for (const std::string_view field : FString::split(FString::trim(lines[line]), '\t')) {
            const auto id = FString::parse<int>(field);
            FDebug::checkFile(id.has_value(), "A product id is not a number");
            entries[line / k_scriptLineCount][line % k_scriptLineCount].push_back(*id);
        }
    }
    return entries;
}

} // namespace ProductFiles
