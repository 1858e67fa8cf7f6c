#pragma once

#include "framework/core/FDelegate.h"
#include "framework/ui/FText.h"
#include "framework/ui/screen/ScreenFile.h"

#include <map>

class FAsset;
class FButton;
class FScreen;
class FWidget;

/// One load of a bank, given back when it is destroyed. Binding classes fetch their members from it. Assets and
/// texts are shared by all who load the bank; widgets are built anew into each screen that owns a load.
/// What is missing, or of another class than asked for, is a failure that names the bank and the id or key.
///
/// The content compiler generates one binding class for each bank. That of a screen looks like this:
///
///     class Game_StarlingScreenBinding : public PrizeRevealGameScreen, public HeldBank<5>, public Bank016Binding {
///     public:
///         void refreshBindings(int context) override
///         {
///             HeldBank<5>::reload(context);
///             Bank016Binding::reload(context);
///             PrizeRevealGameScreen::refreshBindings(context);
///             m_bank.reload(context);
///             refresh();
///         }
///         // What reloads one of the banks under it, reached as that bank's class, refreshes the whole screen.
///         void reload(int context) override { refreshBindings(context); }
///
///     private: // The loads come first: members are made in this order.
///         ScreenBank m_bank{35, *this};
///
///     protected:
///         virtual void onStopClicked(FButton&) {}
///
///         const FHandle<FPixmap> m_cardPicture = m_bank.asset<FPixmap>(1853);
///         const FText m_rulesLine = m_bank.text(142);
///         const std::array<FHandle<FImage>, 2> m_priceCards{m_bank.widget<FImage>(0x5C557AA1),
///                                                           m_bank.widget<FImage>(0x3DC4D760)};
///         const FHandle<FButton> m_stop =
///             m_bank.button(0xD1E87E6E, makeDelegate(*this, &Game_StarlingScreenBinding::onStopClicked));
///     };
///
/// The banks under the screen's own, held or bound, are its further bases in the order of their numbers: they are
/// loaded in that order before it, and given back after it the other way round.
///
/// A bank that only lends assets and texts to several screens has no owner and no base:
///
///     class Bank016Binding {
///     public:
///         virtual ~Bank016Binding();
///         virtual void reload(int context) { m_bank.reload(context); }
///
///     private:
///         ScreenBank m_bank{16};
///
///     public:
///         const FHandle<FSample> m_cardFlipSound = m_bank.asset<FSample>(911);
///     };
class ScreenBank {
public:
    /// Loads the bank's assets and texts.
    explicit ScreenBank(int bank);
    /// Also adds its views and widgets to `owner`.
    ScreenBank(int bank, FScreen& owner);
    ~ScreenBank();
    ScreenBank(const ScreenBank&) = delete;
    ScreenBank& operator=(const ScreenBank&) = delete;

    /// Reads the texts again, in that variant. Their handles stay the same, so all who hold one see the new words.
    void reload(int context) const;

    /// These find the objects of any bank that is loaded.
    FText text(ScreenFile::ObjectId id) const;
    template <class Asset>
    FHandle<Asset> asset(ScreenFile::ObjectId id) const
    {
        return as<Asset>(findAsset(id), id);
    }

    /// These find the widgets that this load has built.
    template <class Widget>
    FHandle<Widget> widget(ScreenFile::NameKey key) const
    {
        return as<Widget>(findWidget(key), key);
    }
    /// A button, or a button of a kind of its own, that calls `onClick` when clicked.
    template <class Button = FButton>
    FHandle<Button> button(ScreenFile::NameKey key, FDelegate<FButton&> onClick) const
    {
        auto found = widget<Button>(key);
        found->setClickListener(std::move(onClick));
        return found;
    }

private:
    template <class Wanted, class Found>
    FHandle<Wanted> as(const FHandle<Found>& found, std::uint32_t id) const
    {
        auto wanted = std::dynamic_pointer_cast<Wanted>(found);
        if (!wanted)
            failWrongKind(id);
        return wanted;
    }

    FHandle<FAsset> findAsset(ScreenFile::ObjectId id) const;
    FHandle<FWidget> findWidget(ScreenFile::NameKey key) const;
    [[noreturn]] void failWrongKind(std::uint32_t id) const;

    int m_bank;
    std::map<ScreenFile::NameKey, FHandle<FWidget>> m_widgets;
};

/// Keeps a shared bank loaded without fetching anything from it.
class BankHolder {
public:
    explicit BankHolder(int bank) : m_bank(bank) {}

    void reload(int context) const { m_bank.reload(context); }

private:
    ScreenBank m_bank;
};

/// A base of a binding that keeps bank `Bank` loaded, in its place among the binding's other banks.
template <int Bank>
class HeldBank {
public:
    virtual ~HeldBank() = default;

    /// Reached through this base of a screen, the screen's own refreshes the whole screen.
    virtual void reload(int context) { m_held.reload(context); }

private:
    BankHolder m_held{Bank};
};
