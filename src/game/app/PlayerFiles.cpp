#include "game/app/PlayerFiles.h"

#include "framework/core/FContext.h"
#include "framework/core/FProcessModule.h"
#include "game/model/GameLog.h"

PlayerFiles::PlayerFiles()
    : m_save(context().desktop().applicationDataFolder() + "/VLVOOnlineSave"),
      m_settings(context().desktop().applicationDataFolder() + "/VLVOOnlineParams")
{
}

Roster PlayerFiles::readRoster()
{
    auto roster = m_save.read<Roster>();
    if (!roster && m_save.foundOnlyDamaged()) {
        // The player would otherwise meet the new-contestant page with no idea where everyone went.
        try {
            m_save.setAsideBoth();
        } catch (const std::system_error& error) {
            gameLog.write("The damaged save files cannot be set aside: {}", error.what());
        }
        const std::string folder = context().desktop().applicationDataFolder();
        const std::string text =
            FMessageTable::language() == Language::k_french
                ? fmt::format("Les candidats n'ont pas pu être lus : leurs fichiers sont endommagés. Ils sont "
                              "conservés dans ce dossier :\n{}\n\nLe jeu repart avec de nouveaux candidats.",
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
    return m_settings.read<GameSettings>().value_or(GameSettings());
}

void PlayerFiles::write(Roster& roster)
{
    if (roster.profiles().empty())
        return;
    gameLog.write("Saving Profile");
    tryWrite(m_save, roster);
}

void PlayerFiles::write(GameSettings& settings)
{
    if (m_settingsLoaded)
        tryWrite(m_settings, settings);
}

template <class Record>
void PlayerFiles::tryWrite(CheckedFile& file, Record& record)
{
    try {
        file.write(record);
    } catch (const FDebug::LoomcraftException& failure) {
        const std::string text = fmt::format("{}\n\n{}", FMessageTable::text(FMessage::k_writeFailed), failure.cause());
        gameLog.writeLine(text);
        if (!std::exchange(m_failureWasShown, true))
            service<FProcessModule>().postJob(
                [text] { context().desktop().showError(context().product().displayName, text); });
    }
}
