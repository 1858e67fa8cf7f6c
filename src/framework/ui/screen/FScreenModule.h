#pragma once

#include "framework/core/FModule.h"
#include "framework/ui/screen/FBankReader.h"
#include "framework/ui/screen/FUiFactory.h"

/// Reads screen files and counts who uses them. Game code reaches it through ScreenBank. Any thread may call.
/// A failure names the bank's file.
class FScreenModule final : public FModule {
public:
    explicit FScreenModule(FUiFactory factory = {});

    /// To be added to only before the modules start.
    FUiFactory& factory() { return m_factory; }
    const FScreenObjectTable& objects() const { return m_objects; }

    /// Counts a use of a bank. The first puts its assets and texts into the table; no asset is decoded yet.
    void load(int bank);
    /// The last takes them out again. Those who hold one keep it.
    void release(int bank);

    /// For a bank that is loaded: adds its views and widgets to a screen, and returns the widgets that have a name.
    FBankReader::Widgets build(int bank, FScreen& owner) const;
    /// For a bank that is loaded: gives each text the words of that variant, or of its first if it has no such.
    void reload(int bank, int context);

private:
    struct Record {
        ScreenFile::ObjectType type;
        ScreenFile::ObjectId id;
        ByteView body;
    };

    struct Bank {
        Bytes bytes;
        std::vector<Record> records;
        ByteView description; ///< The views and the widgets.
        int uses = 0;
    };

    FBankReader readerOf(ByteView bytes) const { return {bytes, m_objects, m_factory}; }
    const Bank& loadedBank(int bank) const;
    void parse(Bank& bank) const;
    void addObjects(const Bank& bank);
    void removeObjects(std::span<const Record> records);
    FScreenObjectTable::Object createScreenObject(const Record& record) const;
    std::wstring readText(const Record& record, int context) const;

    FUiFactory m_factory;
    FScreenObjectTable m_objects;
    mutable std::mutex m_mutex;
    std::map<int, Bank> m_banks;
};
