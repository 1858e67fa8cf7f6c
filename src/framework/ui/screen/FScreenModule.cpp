#include "framework/ui/screen/FScreenModule.h"

#include "framework/core/FContext.h"
#include "framework/core/FString.h"
#include "framework/files/FFileModule.h"
#include "framework/media/FVideoAsset.h"
#include "framework/ui/screen/FScreen.h"
#include "framework/ui/widgets/FButtonSkin.h"

using ScreenFile::ObjectType;

namespace {

/// Reads what the records of all assets begin with.
template <class Asset>
FHandle<Asset> beginAsset(ScreenFile::ObjectId id, FBankReader& reader)
{
    auto asset = makeHandle<Asset>();
    asset->setId(id);
    asset->setFlags(reader.readUChar());
    if (const std::string file = reader.readString(); !file.empty())
        asset->setFile(service<FFileModule>().getFile(file));
    return asset;
}

template <class Asset, class Reader>
FHandle<FAsset> readAsset(ScreenFile::ObjectId id, FBankReader& reader, void (Asset::*readClassPart)(Reader&))
{
    auto asset = beginAsset<Asset>(id, reader);
    (*asset.*readClassPart)(reader);
    return asset;
}

} // namespace

FScreenModule::FScreenModule(FUiFactory factory) : FModule(ModuleLevel::k_screens), m_factory(std::move(factory))
{
    provide(*this);
}

void FScreenModule::load(int bank)
{
    const std::lock_guard lock(m_mutex);
    if (!m_banks.contains(bank)) {
        const FDebug::Subject subject(ScreenFile::fileName(bank));
        Bank read{service<FFileModule>().readFile(ScreenFile::fileName(bank))};
        parse(read);
        addObjects(read);
        m_banks.emplace(bank, std::move(read));
    }
    ++m_banks[bank].uses;
}

void FScreenModule::release(int bank)
{
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_banks.find(bank); found != m_banks.end() && --found->second.uses == 0) {
        removeObjects(found->second.records);
        m_banks.erase(found);
    }
}

FBankReader::Widgets FScreenModule::build(int bank, FScreen& owner) const
{
    const FDebug::Subject subject(ScreenFile::fileName(bank));
    FBankReader reader = readerOf(loadedBank(bank).description);
    owner.loadDescription(reader);
    return reader.takeWidgets();
}

void FScreenModule::reload(int bank, int context)
{
    const FDebug::Subject subject(ScreenFile::fileName(bank));
    for (const Record& record : loadedBank(bank).records) {
        if (record.type == ObjectType::k_text)
            m_objects.rewriteText(record.id, readText(record, context));
    }
}

const FScreenModule::Bank& FScreenModule::loadedBank(int bank) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_banks.find(bank);
    FDebug::check(found != m_banks.end(), "The bank is not loaded");
    return found->second;
}

void FScreenModule::parse(Bank& bank) const
{
    FDebug::checkFile(asText(bank.bytes).starts_with(ScreenFile::k_magic), "Screen must start with file format");
    FBankReader reader = readerOf(bank.bytes);
    reader.skip(ScreenFile::k_magic.size());
    if (reader.readInt() != ScreenFile::k_version)
        FDebug::Failure(FMessage::k_fileCorrupted).raise("Required screen format: {}", ScreenFile::k_version);

    for (int left = reader.readShortCount(); left > 0; --left)
        bank.records.push_back(
            {ObjectType{reader.readUChar()}, reader.readUShort(), reader.readBytes(reader.readUInt())});
    bank.description = reader.readBytes(reader.remaining());
    // Skins are made last, because they are made of other assets.
    std::stable_partition(bank.records.begin(), bank.records.end(),
                          [](const Record& record) { return record.type != ObjectType::k_buttonSkin; });
}

void FScreenModule::addObjects(const Bank& bank)
{
    std::size_t added = 0;
    try {
        for (; added < bank.records.size(); ++added)
            m_objects.add(bank.records[added].id, createScreenObject(bank.records[added]));
    } catch (...) {
        removeObjects(std::span(bank.records).first(added));
        throw;
    }
}

void FScreenModule::removeObjects(std::span<const Record> records)
{
    for (const Record& record : records)
        m_objects.remove(record.id);
}

FScreenObjectTable::Object FScreenModule::createScreenObject(const Record& record) const
{
    FBankReader reader = readerOf(record.body);
    switch (record.type) {
    case ObjectType::k_text: return makeHandle<std::wstring>(readText(record, FContext::k_bankLoadContext));
    case ObjectType::k_font: return readAsset(record.id, reader, &FFont::readDescription);
    case ObjectType::k_pixmap: return readAsset(record.id, reader, &FPixmap::readDescription);
    case ObjectType::k_sample: return readAsset(record.id, reader, &FSample::readRecordData);
    case ObjectType::k_buttonSkin: return readAsset(record.id, reader, &FButtonSkin::readDescription);
    case ObjectType::k_video: return beginAsset<FVideoAsset>(record.id, reader);
    }
    FDebug::Failure(FMessage::k_fileCorrupted)
        .raise("Object {} has the unknown type {}", record.id, static_cast<int>(record.type));
}

std::wstring FScreenModule::readText(const Record& record, int context) const
{
    FBankReader reader = readerOf(record.body);
    FDebug::checkFile(reader.readString().size() <= ScreenFile::k_maxTextName, "Invalid screen file (1)");
    std::string words;
    for (int variant = 0, count = reader.readShortCount(); variant < count; ++variant) {
        if (std::string read = reader.readString(); variant == 0 || variant == context)
            words = std::move(read);
    }
    return FString::fromUtf8(words);
}
