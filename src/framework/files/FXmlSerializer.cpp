#include "framework/files/FXmlSerializer.h"

#include "framework/core/FDebug.h"
#include "framework/core/FString.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <limits>

using tinyxml2::XMLElement;

struct FXmlSerializer::Document {
    struct Section {
        XMLElement* element;
        /// Elements are mostly read in the order they were written, so the search starts after the last one found.
        XMLElement* lastFound = nullptr;
    };

    template <class... Args>
    [[noreturn]] void fail(fmt::format_string<Args...> format, Args&&... args) const
    {
        const FDebug::Subject subject(name);
        FDebug::Failure(FMessage::k_fileCorrupted).raise(format, std::forward<Args>(args)...);
    }

    XMLElement* find(std::string_view key)
    {
        Section& section = sections.back();
        XMLElement* found = section.lastFound ? section.lastFound->NextSiblingElement() : nullptr;
        if (!found || found->Name() != key)
            found = section.element->FirstChildElement(std::string(key).c_str());
        return section.lastFound = found;
    }

    XMLElement& get(std::string_view key)
    {
        XMLElement* found = find(key);
        if (!found)
            fail("Could not go in section {}", key);
        return *found;
    }

    XMLElement& append(std::string_view key)
    {
        return *sections.back().element->InsertNewChildElement(std::string(key).c_str());
    }

    std::string_view requiredText(std::string_view key)
    {
        const char* text = get(key).GetText();
        if (!text)
            fail("No text in {}", key);
        return FString::trim(text);
    }

    std::string name;
    tinyxml2::XMLDocument xml;
    std::vector<Section> sections;
};

FXmlSerializer::FXmlSerializer() : m_document(std::make_unique<Document>()), m_reading(false)
{
    XMLElement* root = m_document->xml.NewElement("root");
    m_document->xml.InsertEndChild(root);
    m_document->sections.push_back({root});
}

FXmlSerializer::FXmlSerializer(std::string_view xml, std::string name)
    : m_document(std::make_unique<Document>()), m_reading(true)
{
    m_document->name = std::move(name);
    if (m_document->xml.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
        m_document->fail("Malformed XML at line {} ({})", m_document->xml.ErrorLineNum(), m_document->xml.ErrorName());
    XMLElement* root = m_document->xml.FirstChildElement("root");
    if (!root)
        m_document->fail("Could not go in section root");
    m_document->sections.push_back({root});
}

FXmlSerializer::FXmlSerializer(const FStreamHandle& stream) : FXmlSerializer(asText(stream->readAll()), stream->name())
{
}

FXmlSerializer::~FXmlSerializer() = default;

bool FXmlSerializer::has(std::string_view key) const
{
    return m_document->sections.back().element->FirstChildElement(std::string(key).c_str());
}

std::string FXmlSerializer::toString() const
{
    tinyxml2::XMLPrinter printer(nullptr, true);
    m_document->xml.Print(&printer);
    return printer.CStr();
}

void FXmlSerializer::serialize(std::string_view key, std::string& value)
{
    if (!m_reading)
        return m_document->append(key).SetText(value.c_str());
    const char* text = m_document->get(key).GetText();
    value = text ? text : "";
}

void FXmlSerializer::serialize(std::string_view key, std::wstring& value)
{
    std::string narrow = FString::toUtf8(value);
    serialize(key, narrow);
    if (m_reading) {
        const FDebug::Subject subject(m_document->name);
        value = FString::fromUtf8(narrow);
    }
}

void FXmlSerializer::serialize(std::string_view key, bool& value)
{
    if (!m_reading)
        return m_document->append(key).SetText(value ? "true" : "false");
    if (const std::string_view text = m_document->requiredText(key); text == "true" || text == "false")
        value = text == "true";
    else
        m_good = false;
}

template <class Number>
void FXmlSerializer::serializeNumber(std::string_view key, Number& value)
{
    if (!m_reading)
        return m_document->append(key).SetText(fmt::format("{}", value).c_str());
    const std::string_view text = m_document->requiredText(key);
    std::optional<Number> parsed;
    if constexpr (std::is_same_v<Number, float>) {
        // At double precision first: a decimal too small for a float is still one, as 0 or as near as a float gets.
        if (const auto wide = FString::parse<double>(text); wide && std::abs(*wide) <= 3.4028235e38)
            parsed = static_cast<float>(std::clamp(*wide, -double{std::numeric_limits<float>::max()},
                                                   double{std::numeric_limits<float>::max()}));
    } else {
        parsed = FString::parse<Number>(text);
    }
    value = parsed.value_or(value);
    m_good = m_good && parsed;
}

// clang-format off
void FXmlSerializer::serialize(std::string_view key, std::uint8_t& value) { serializeNumber(key, value); }
void FXmlSerializer::serialize(std::string_view key, std::int32_t& value) { serializeNumber(key, value); }
void FXmlSerializer::serialize(std::string_view key, std::uint32_t& value) { serializeNumber(key, value); }
void FXmlSerializer::serialize(std::string_view key, std::int64_t& value) { serializeNumber(key, value); }
void FXmlSerializer::serialize(std::string_view key, float& value) { serializeNumber(key, value); }
void FXmlSerializer::serialize(std::string_view key, double& value) { serializeNumber(key, value); }
// clang-format on

void FXmlSerializer::beginSection(std::string_view key)
{
    m_document->sections.push_back({m_reading ? &m_document->get(key) : &m_document->append(key)});
}

std::size_t FXmlSerializer::beginList(std::string_view key, std::size_t count)
{
    beginSection(key);
    XMLElement& list = *m_document->sections.back().element;
    if (!m_reading) {
        list.SetAttribute("count", std::to_string(count).c_str());
        return count;
    }

    std::size_t present = 0;
    for (const XMLElement* item = list.FirstChildElement(); item; item = item->NextSiblingElement())
        ++present;
    const char* text = list.Attribute("count");
    const auto stored = FString::parse<std::size_t>(text ? text : "0");
    if (!stored || *stored > present)
        m_document->fail("The count of {} does not fit its items", key);
    return *stored;
}

void FXmlSerializer::endSection()
{
    FDebug::check(m_document->sections.size() > 1, "No section to leave");
    m_document->sections.pop_back();
}

std::string FXmlSerializer::itemKey(std::size_t index)
{
    return '_' + std::to_string(index);
}

std::optional<int> FXmlSerializer::fieldMask(int recordKind) const
{
    const auto found = m_fieldMasks.find(recordKind);
    return found == m_fieldMasks.end() ? std::nullopt : std::optional(found->second);
}
