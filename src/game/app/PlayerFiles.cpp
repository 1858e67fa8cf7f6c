#include "game/app/PlayerFiles.h"

#include "framework/core/FContext.h"
#include "framework/core/FProcessModule.h"
#include "game/model/GameLog.h"

#include <algorithm>
#include <cerrno>

PlayerFiles::PlayerFiles()
    : m_save(context().desktop().applicationDataFolder() + "/VLVOOnlineSave"),
      m_settings(context().desktop().applicationDataFolder() + "/VLVOOnlineParams")
{
}

Roster PlayerFiles::readRoster()
{
    auto roster = m_save.read<Roster>();
    if (const auto& unreadable = m_save.unreadable()) {
        tellUnreadable(Saved::k_contestants, roster.has_value(), *unreadable);
    } else if (!roster && m_save.foundOnlyDamaged()) {
        // The player would otherwise meet the new-contestant page with no idea where everyone went.
        try {
            m_save.setAsideBoth();
        } catch (const std::system_error& error) {
            gameLog.write("The damaged save files cannot be set aside: {}", error.what());
        }
        const std::string folder = context().desktop().applicationDataFolder();
        const std::string text =
            FMessageTable::language() == Language::k_french
                ? fmt::format("Les candidats n'ont pas pu être lus\u00a0: leurs fichiers sont endommagés. Ils sont "
                              "conservés dans ce dossier\u00a0:\n{}\n\nLe jeu repart avec de nouveaux candidats.",
                              folder)
                : fmt::format("The contestants could not be read: their files are damaged. They were kept in this "
                              "folder:\n{}\n\nThe game starts again with new contestants.",
                              folder);
        gameLog.writeLine(text);
        service<FProcessModule>().postJob(
            [text] { context().desktop().showError(context().product().displayName, text); });
    }
    return roster.value_or(Roster());
}

GameSettings PlayerFiles::readSettings()
{
    m_settingsLoaded = true;
    auto settings = m_settings.read<GameSettings>();
    // Nothing is saved over such a file, so whatever the player changes is lost unless he is told.
    if (const auto& unreadable = m_settings.unreadable())
        tellUnreadable(Saved::k_settings, settings.has_value(), *unreadable);
    return settings.value_or(GameSettings());
}

void PlayerFiles::tellUnreadable(Saved saved, bool olderLoaded, const CheckedFile::Unreadable& unreadable)
{
    const std::string text =
        unreadableText(saved, olderLoaded, unreadable.path, unreadable.cause, FMessageTable::language());
    gameLog.writeLine(text);
    service<FProcessModule>().postJob([text] { context().desktop().showError(context().product().displayName, text); });
}

void PlayerFiles::write(Roster& roster)
{
    if (roster.profiles().empty())
        return;
    gameLog.write("Saving Profile");
    tryWrite(m_save, Saved::k_contestants, roster);
}

void PlayerFiles::write(GameSettings& settings)
{
    if (m_settingsLoaded)
        tryWrite(m_settings, Saved::k_settings, settings);
}

template <class Record>
void PlayerFiles::tryWrite(CheckedFile& file, Saved saved, Record& record)
{
    try {
        file.write(record);
    } catch (const FDebug::LoomcraftException& failure) {
        gameLog.write("{} cannot be saved: {}", file.path(), failure.cause());
        const std::string text = writeFailureText(saved, file.path(), file.writeError(), FMessageTable::language());
        if (!m_leaving && isNews(saved))
            service<FProcessModule>().postJob(
                [text] { context().desktop().showError(context().product().displayName, text); });
    }
}

bool PlayerFiles::isNews(Saved saved)
{
    // A box about the settings says nothing of the contestants, whose failure is still told after it; once theirs has
    // been told, the settings' adds nothing that matters.
    if (m_contestantsFailureWasShown)
        return false;
    bool& shown = saved == Saved::k_contestants ? m_contestantsFailureWasShown : m_settingsFailureWasShown;
    return !std::exchange(shown, true);
}

std::string PlayerFiles::unreadableText(Saved saved, bool olderLoaded, const std::string& path, std::error_code cause,
                                        Language language)
{
    const bool french = language == Language::k_french;
    const std::error_condition condition = cause.default_error_condition();
    std::string_view why;
    if (condition == std::errc::permission_denied || condition == std::errc::operation_not_permitted)
        why = french ? "Le jeu n'a pas le droit de le lire. Vérifiez qu'il vous appartient et que vous pouvez le lire."
                     : "The game may not read it. Make sure that it is yours and that you may read it.";
    else
        why = french ? "Le système a refusé de le lire." : "The system refused to read it.";
    if (saved == Saved::k_settings) {
        if (olderLoaded)
            return french
                       ? fmt::format("La dernière sauvegarde de vos réglages n'a pas pu être lue\u00a0:\n{}\n\n{}\n\n"
                                     "La sauvegarde d'avant a été chargée. La dernière est laissée telle quelle, et "
                                     "rien ne sera enregistré par-dessus pendant cette partie\u00a0: quand elle "
                                     "pourra être lue, relancez le jeu pour la retrouver.",
                                     path, why)
                       : fmt::format("The latest save of your settings could not be read:\n{}\n\n{}\n\nThe save "
                                     "before it was loaded. The latest is left as it is, and nothing is saved over "
                                     "it while this game runs: once it can be read, start the game again to find "
                                     "it.",
                                     path, why);
        return french
                   ? fmt::format("Vos réglages n'ont pas pu être lus\u00a0:\n{}\n\n{}\n\nLeur fichier est laissé "
                                 "tel quel, et rien ne sera enregistré par-dessus pendant cette partie\u00a0: le jeu "
                                 "démarre avec les réglages d'origine, et ce que vous y changerez ne sera pas gardé. "
                                 "Quand le fichier pourra être lu, relancez le jeu pour retrouver vos réglages.",
                                 path, why)
                   : fmt::format("Your settings could not be read:\n{}\n\n{}\n\nTheir file is left as it is, "
                                 "and nothing is saved over it while this game runs: it starts with the settings "
                                 "it first came with, and what you change in them will not be kept. Once the file "
                                 "can be read, start the game again to find your settings.",
                                 path, why);
    }
    if (olderLoaded)
        return french ? fmt::format("La dernière sauvegarde de vos candidats n'a pas pu être lue\u00a0:\n{}\n\n{}\n\n"
                                    "La sauvegarde d'avant a été chargée. La dernière est laissée telle quelle, et "
                                    "rien ne sera enregistré par-dessus pendant cette partie\u00a0: quand elle pourra "
                                    "être lue, relancez le jeu pour la retrouver.",
                                    path, why)
                      : fmt::format("The latest save of your contestants could not be read:\n{}\n\n{}\n\nThe save "
                                    "before it was loaded. The latest is left as it is, and nothing is saved over it "
                                    "while this game runs: once it can be read, start the game again to find it.",
                                    path, why);
    return french ? fmt::format("Vos candidats n'ont pas pu être lus\u00a0:\n{}\n\n{}\n\nLeurs fichiers sont laissés "
                                "tels quels, et rien ne sera enregistré par-dessus pendant cette partie\u00a0: le jeu "
                                "démarre avec de nouveaux candidats, qui ne seront pas gardés. Quand les fichiers "
                                "pourront être lus, relancez le jeu pour retrouver vos candidats.",
                                path, why)
                  : fmt::format("Your contestants could not be read:\n{}\n\n{}\n\nTheir files are left as they "
                                "are, and nothing is saved over them while this game runs: it starts with new "
                                "contestants, who will not be kept. Once the files can be read, start the game again "
                                "to find your contestants.",
                                path, why);
}

std::string PlayerFiles::writeFailureText(Saved saved, const std::string& path, std::error_code cause,
                                          Language language)
{
    const bool french = language == Language::k_french;
    const std::error_condition condition = cause.default_error_condition();
    const auto is = [&condition](std::initializer_list<std::errc> kinds) {
        return std::ranges::any_of(kinds, [&condition](std::errc kind) { return condition == kind; });
    };
    std::string_view why;
    if (is({std::errc::no_space_on_device, std::errc::file_too_large}) || condition.value() == EDQUOT)
        why = french ? "Le disque est plein. Libérez de la place." : "The disk is full. Make some room on it.";
    else if (is({std::errc::permission_denied, std::errc::operation_not_permitted, std::errc::read_only_file_system}))
        why = french ? "Le jeu n'a pas le droit d'écrire dans ce dossier. Vérifiez qu'il vous appartient et n'est pas "
                       "en lecture seule."
                     : "The game may not write in this folder. Make sure that it is yours and not read-only.";
    else if (is({std::errc::filename_too_long}))
        // Nothing is in the way: a folder that lies deep enough leaves no room for the names of the game's files.
        why = french ? "Le chemin du fichier est plus long que ne le permet le système. Raccourcissez le nom des "
                       "dossiers qui y mènent."
                     : "The path of the file is longer than the system allows. Shorten the names of the folders that "
                       "lead to it.";
    else if (is({std::errc::not_a_directory, std::errc::is_a_directory, std::errc::too_many_symbolic_link_levels,
                 std::errc::no_such_file_or_directory, std::errc::file_exists}))
        why = french ? "Quelque chose occupe la place du fichier\u00a0: un fichier là où il faut un dossier, ou un "
                       "dossier ou un lien là où il faut le fichier. Déplacez-le ou supprimez-le."
                     : "Something stands where the file goes: a file where a folder should be, or a folder or a link "
                       "where the file should be. Move it or remove it.";
    else
        why = french ? "Le système a refusé de l'écrire." : "The system refused to write it.";
    if (french)
        return fmt::format("{} n'ont pas pu être enregistrés dans\n{}\n\n{}\n\nVous pouvez continuer à jouer\u00a0: le "
                           "jeu réessaiera au prochain enregistrement.",
                           saved == Saved::k_contestants ? "Vos candidats" : "Vos réglages", path, why);
    return fmt::format("{} could not be saved in\n{}\n\n{}\n\nYou can play on: the game tries again at the next save.",
                       saved == Saved::k_contestants ? "Your contestants" : "Your settings", path, why);
}
