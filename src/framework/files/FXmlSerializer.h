#pragma once

#include "framework/files/FInStreambuf.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// Reads or writes one XML document, so that a record needs one `serialize(FXmlSerializer&)` for both directions.
///
/// Under "root", a value is an element named by its key, a record is a section of such elements, and a list is a
/// section with a "count" attribute whose items are "_0", "_1" and so on.
///
/// Malformed XML and missing elements are failures, which the reader of a save file catches. A value that cannot be
/// converted stays as it was and clears `isGood`.
class FXmlSerializer {
public:
    /// Starts an empty document, for writing.
    FXmlSerializer();
    /// Parses a document, for reading. Failures mention `name`.
    FXmlSerializer(std::string_view xml, std::string name);
    explicit FXmlSerializer(const FStreamHandle& stream);
    ~FXmlSerializer();

    bool isReading() const { return m_reading; }
    bool isGood() const { return m_good; }
    /// Whether the current section has that element.
    bool has(std::string_view key) const;
    /// The document, with no declaration and no line breaks.
    std::string toString() const;

    void serialize(std::string_view key, bool& value);
    void serialize(std::string_view key, std::uint8_t& value);
    void serialize(std::string_view key, std::int32_t& value);
    void serialize(std::string_view key, std::uint32_t& value);
    void serialize(std::string_view key, std::int64_t& value);
    void serialize(std::string_view key, float& value);
    void serialize(std::string_view key, double& value);
    void serialize(std::string_view key, std::string& value);
    void serialize(std::string_view key, std::wstring& value);

    template <class Record>
    requires requires(Record& record, FXmlSerializer& xml) { record.serialize(xml); }
    void serialize(std::string_view key, Record& record)
    {
        beginSection(key);
        record.serialize(*this);
        endSection();
    }

    template <class Item>
    void serialize(std::string_view key, std::vector<Item>& items)
    {
        items.resize(beginList(key, items.size()));
        for (std::size_t index = 0; index < items.size(); ++index)
            serialize(itemKey(index), items[index]);
        endSection();
    }

    void beginSection(std::string_view key);
    /// Writing stores `count`; reading returns the stored one, which never exceeds the elements that are there.
    std::size_t beginList(std::string_view key, std::size_t count);
    /// Leaves a section or a list.
    void endSection();
    static std::string itemKey(std::size_t index);

    /// Lets the code that opens a document tell a kind of record, however deep, which of its fields to serialize.
    void setFieldMask(int recordKind, int mask) { m_fieldMasks[recordKind] = mask; }
    std::optional<int> fieldMask(int recordKind) const;

private:
    struct Document;

    template <class Number>
    void serializeNumber(std::string_view key, Number& value);

    std::unique_ptr<Document> m_document;
    bool m_reading;
    bool m_good = true;
    std::map<int, int> m_fieldMasks;
};
