#include "game/model/VLVOModel.h"

#include "game/model/GameLog.h"

namespace {

constexpr std::size_t k_wheelPlayers = 3;
constexpr std::size_t k_finalists = 2;

bool contains(const ProfileList& list, const FHandle<Profile>& profile)
{
    return std::ranges::count(list, profile) > 0;
}

} // namespace

VLVOModel::VLVOModel(FRandom& random, ScriptPlayCounts& playCounts) : m_random(random), m_products(random, playCounts)
{
}

void VLVOModel::setCast(CastFiles cast)
{
    m_cast = std::move(cast);
    // The opponents of the show before do not come back in the next.
    m_characters = Deck(m_cast.computerCharacters, Show::k_seats - 1);
}

void VLVOModel::setPricingGames(std::vector<ScreenId> games)
{
    // Nor the game just played, nor one that the multiplayer show before offered.
    m_pricingGames = Deck(std::move(games), Show::k_multiplayerRounds);
}

std::vector<UnlockRecord> VLVOModel::unlocksOfKind(int kind, Sex sex) const
{
    std::vector<UnlockRecord> found = m_cast.unlocks;
    std::erase_if(found, [=](const UnlockRecord& unlock) { return unlock.kind != kind || unlock.sex != sex; });
    return found;
}

std::vector<UnlockRecord> VLVOModel::findUnlock(ScreenId gameType, Sex sex) const
{
    std::vector<UnlockRecord> found;
    if (const auto index = gameTypeIndex(gameType))
        found = unlocksOfKind(k_unlockFirstGameType + static_cast<int>(*index), sex);
    if (found.empty())
        gameLog.write("Unlock not found");
    return found;
}

/// Forgets all of the last show but how this one was asked for.
void VLVOModel::resetShow(ShowMode mode, ProfileList humans)
{
    m_show = {.mode = mode,
              .isSingleGame = m_show.isSingleGame,
              .inProgress = m_show.inProgress,
              .contestants = std::move(humans)};
    m_show.playerCount = m_show.contestants.size();
    m_show.activePlayer = m_show.contestants.front();
    for (const auto& player : m_show.contestants)
        player->startSeason();
}

void VLVOModel::seatHumanAmongComputers()
{
    m_show.contestants = {humanPlayer()};
    while (m_show.contestants.size() < Show::k_seats)
        m_show.contestants.push_back(drawComputerContestant());
    m_random.shuffle(m_show.contestants);
}

FHandle<Profile> VLVOModel::drawComputerContestant()
{
    const auto isSeated = [this](const AvatarRecord& character) {
        return std::ranges::count(m_show.contestants, character.name, &Profile::getName) > 0;
    };
    FHandle<Profile> profile = m_roster.createProfile(false);
    profile->look = m_characters.deal(m_random, isSeated);
    profile->setName(profile->look.name);
    return profile;
}

void VLVOModel::drawGameChoices()
{
    std::vector<ScreenId> drawn;
    for (GameChoice& choice : m_show.gameChoices) {
        choice = {m_pricingGames.deal(m_random, [&](ScreenId game) { return std::ranges::count(drawn, game) > 0; })};
        drawn.push_back(choice.game);
    }
}

void VLVOModel::setupGrandDialPlayers()
{
    ProfileList& players = m_show.grandDialPlayers = m_show.contestants;
    if (m_show.mode == ShowMode::k_multiplayer) {
        std::erase_if(players, [this](const auto& player) { return contains(m_show.finalists, player); });
    } else {
        // One computer sits the wheel out, to wait in the final.
        std::ranges::stable_partition(players, &Profile::isHuman);
        players.resize(std::min(players.size(), k_wheelPlayers));
        m_random.shuffle(players);
    }
    std::ranges::stable_sort(players, {}, &Profile::showWinnings);
}

void VLVOModel::addFinalist(const FHandle<Profile>& player)
{
    if (!contains(m_show.finalists, player))
        m_show.finalists.push_back(player);
}

void VLVOModel::completeFinalists()
{
    ProfileList candidates = m_show.contestants;
    std::ranges::stable_partition(candidates,
                                  [this](const auto& player) { return !contains(m_show.grandDialPlayers, player); });
    for (const auto& candidate : candidates)
        if (m_show.finalists.size() < k_finalists)
            addFinalist(candidate);
    if (m_show.mode != ShowMode::k_multiplayer && !m_show.strikesCount)
        m_random.shuffle(m_show.finalists);
}
