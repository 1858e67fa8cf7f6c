#pragma once

#include "contentc/banks/BankEntry.h"
#include "contentc/build/Job.h"
#include "contentc/source/Localized.h"
#include "framework/ui/screen/ScreenFile.h"

#include <set>

namespace contentc {

using ScreenFile::ObjectId;

/// A text or an asset, as other lines find it by name.
struct BankObject {
    enum Kind { k_text, k_line, k_picture, k_video, k_font, k_skin, k_sample };

    Kind kind = k_text;
    ObjectId id = 0;
    ObjectId voice = 0; ///< Of a line, whose own id is its text's.
    Localized text;
    FSize size;
    std::optional<JobId> font; ///< The atlas of a font, or of a skin's captions.
    int margin = 0;            ///< How far a skin's pictures reach beyond the button.
};

/// A data member of a binding class.
struct BindingMember {
    enum Shape { k_single, k_array, k_map };
    enum Fetch { k_text, k_line, k_asset, k_widget };

    struct Item {
        std::string key; ///< In a map.
        std::uint32_t id = 0;
        ObjectId voice = 0;
    };

    std::string name;
    Shape shape = k_single;
    Fetch fetch = k_asset;
    std::string className; ///< Of an asset or a widget.
    std::map<int, Item> items;
    std::string handler; ///< What a button's click calls, if anything.
    bool declaresHandler = false;
    Location where;
};

/// A text that must be seen whole in its widget.
struct TextFit {
    Localized text;
    JobId font;
    FSize room;
    bool wraps = false;
    Location where;
};

/// All that the sources of one bank say.
struct Bank {
    struct Text {
        ObjectId id;
        std::string name;
        Localized words;
    };

    BankEntry entry;
    /// The banks that are loaded whenever this one is, the nearest first.
    std::vector<const Bank*> below;

    /// Without its texts, and without what only the jobs know: the names of their files, and the rectangles of
    /// images that lie wherever they were drawn.
    ScreenFile::Bank records;
    std::vector<Text> texts;
    std::map<ObjectId, JobId> madeBy;
    std::vector<TextFit> fits;

    std::vector<BindingMember> members;
    std::map<std::string, BankObject> objects;
    /// The objects that have no name, by what they hold, so that none is made twice.
    std::map<std::string, ObjectId> unnamed;
    std::set<std::string> handlers;
    /// A screen file cannot say that a widget ignores the pointer, so the binding does.
    std::vector<ScreenFile::NameKey> clickThrough;
};

} // namespace contentc
