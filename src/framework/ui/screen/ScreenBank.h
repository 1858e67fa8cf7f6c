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
/// The content compiler generates one binding class for each bank, a header and a source. That of a screen looks like
/// this:
///
///     class Game_AvocetScreenBinding : public PrizeRevealGameScreen, public HeldBank<5>, public Bank016Binding {
///         ScreenBank m_bank; // Before the members, which are fetched from it.
///
///     public:
///         Game_AvocetScreenBinding();
///         void refreshBindings(int context) override;
///         // What reloads one of the banks under it, reached as that bank's class, refreshes the whole screen.
///         void reload(int context) override { refreshBindings(context); }
///
///         const FText m_stopHint;
///         const SpokenLine m_rulesLine;
///         const std::array<FHandle<FLabel>, 8> m_numbers;
///         const FHandle<FButton> m_stop;
///
///     protected:
///         virtual void onStopClicked(FButton&) {}
///     };
///
///     Game_AvocetScreenBinding::Game_AvocetScreenBinding()
///         : m_bank(37, *this),
///           m_stopHint(m_bank.text(29602)),
///           m_rulesLine(SpokenLine{m_bank.text(29605), m_bank.asset<FSample>(29606)}),
///           m_numbers{m_bank.widget<FLabel>(0xC983CA56), ...},
///           m_stop(m_bank.button(0xB95616B6, {[this](FButton& button) { onStopClicked(button); }, lifeWatch()}))
///     {
///     }
///
///     void Game_AvocetScreenBinding::refreshBindings(int context)
///     {
///         HeldBank<5>::reload(context);
///         Bank016Binding::reload(context);
///         PrizeRevealGameScreen::refreshBindings(context);
///         m_bank.reload(context);
///         refresh();
///     }
///
/// The banks under the screen's own, held or bound, are its further bases in the order of their numbers: they are
/// loaded in that order before it, and given back after it the other way round.
///
/// A bank that only lends assets and texts to several screens has no owner and no base:
///
///     class Bank016Binding {
///         ScreenBank m_bank; // Made as m_bank(16).
///
///     public:
///         virtual ~Bank016Binding();
///         virtual void reload(int context); // m_bank.reload(context)
///
///         const FHandle<FSample> m_slideSound;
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
