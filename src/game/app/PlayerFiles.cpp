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
    return m_save.read<Roster>().value_or(Roster());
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
