#pragma once

#include "game/model/players/Roster.h"
#include "game/model/storage/CheckedFile.h"
#include "game/model/storage/GameSettings.h"

/// The save file and the settings file in the user's folder. Neither is written before it has been read, and a write
/// that fails does not end the game: the player is told, once, and plays on. The contestants' file is told of even
/// after the settings' has been.
class PlayerFiles {
public:
    PlayerFiles();

    bool verifySave() const { return m_save.verify(); }
    /// These give the defaults when there is no usable file.
    Roster readRoster();
    GameSettings readSettings();

    /// A roster without a contestant is not worth a file.
    void write(Roster& roster);
    void write(GameSettings& settings);
    /// From now on a write that fails is only logged: a player who is leaving is not held back with a box.
    void setLeaving() { m_leaving = true; }

    enum class Saved { k_contestants, k_settings };
    /// What a player is told when a file of theirs is there but cannot be read: which, why, and that it is left
    /// alone. `olderLoaded` when only the latest could not be read, and the one before it was.
    static std::string unreadableText(Saved saved, bool olderLoaded, const std::string& path, std::error_code cause,
                                      Language language);
    /// What a player is told when a file of theirs cannot be written: what, where, why and what to do.
    static std::string writeFailureText(Saved saved, const std::string& path, std::error_code cause, Language language);

private:
    /// Puts up the box of `unreadableText`.
    void tellUnreadable(Saved saved, bool olderLoaded, const CheckedFile::Unreadable& unreadable);
    template <class Record>
    void tryWrite(CheckedFile& file, Saved saved, Record& record);
    /// Whether a failure to save this is worth a box.
    bool isNews(Saved saved);

    CheckedFile m_save;
    CheckedFile m_settings;
    bool m_settingsLoaded = false;
    bool m_contestantsFailureWasShown = false;
    bool m_settingsFailureWasShown = false;
    bool m_leaving = false;
};
