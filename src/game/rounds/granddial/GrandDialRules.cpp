#include "game/rounds/granddial/GrandDialRules.h"

#include "framework/core/FRandom.h"

#include <algorithm>

namespace {

int bonusFor(int value)
{
    if (value == GrandDialRules::k_limit)
        return GrandDialRules::k_greatBonus;
    // The neighbours of the 100.
    return value == 5 || value == 15 ? GrandDialRules::k_smallBonus : 0;
}

} // namespace

GrandDialRules::GrandDialRules(const ProfileList& contestants)
{
    for (const FHandle<Profile>& profile : contestants)
        m_players.push_back({profile});
}

ProfileList GrandDialRules::waiting() const
{
    ProfileList profiles;
    for (const GrandDialPlayer& player : std::span(m_players).subspan(m_current + 1))
        if (player.inPlay)
            profiles.push_back(player.profile);
    return profiles;
}

bool GrandDialRules::isHumanBeaten() const
{
    return !current().profile->isHuman() && current().score > m_leadingScore &&
           std::ranges::none_of(waiting(), &Profile::isHuman);
}

int GrandDialRules::collectPrize()
{
    GrandDialPlayer& player = m_players[m_current];
    if (m_stage == Stage::k_turns)
        return player.score == k_limit && !std::exchange(player.bonusEarned, true) ? k_hundredPrize : 0;
    if (!player.bonusEarned || std::exchange(player.bonusPlayed, true))
        return 0;

    const int prize = bonusFor(player.score);
    // A 5 or a 15 is a poor spin in a spin-off, however well it pays.
    if (m_stage == Stage::k_bonusSpin || prize == k_greatBonus)
        m_bonusPrize = prize;
    return prize;
}

GrandDialRules::Verdict GrandDialRules::judge()
{
    GrandDialPlayer& player = m_players[m_current];
    if (player.score > k_limit) {
        player.score = 0;
        return Verdict::k_over;
    }
    if (isBehind())
        return std::exchange(player.done, true) ? Verdict::k_out : Verdict::k_mustSpinAgain;

    const bool leads = player.score > m_leadingScore;
    player.done |= player.score == k_limit || (leads && isLastTurn());
    if (!player.done)
        return Verdict::k_mayChoose;
    return leads ? Verdict::k_leads : Verdict::k_ties;
}

GrandDialRules::Verdict GrandDialRules::stay()
{
    m_players[m_current].done = true;
    return judge();
}

bool GrandDialRules::wouldComputerStay(FRandom& random) const
{
    return current().score > random.random(50, 60);
}

GrandDialRules::Next GrandDialRules::endTurn()
{
    if (m_stage == Stage::k_bonusSpin) {
        m_leaders = {current().profile};
        return Next::k_end;
    }
    noteLeader();
    if (isLastTurn())
        return endStage();
    do
        ++m_current;
    while (!current().inPlay);
    return Next::k_turn;
}

void GrandDialRules::noteLeader()
{
    if (current().score == 0 || isBehind())
        return;
    if (std::exchange(m_leadingScore, current().score) < current().score)
        m_leaders.clear();
    m_leaders.push_back(current().profile);
}

GrandDialRules::Next GrandDialRules::endStage()
{
    const bool reachedHundred = m_stage == Stage::k_turns && m_leadingScore == k_limit;
    if (m_leaders.empty()) {
        for (GrandDialPlayer& player : m_players)
            player.done = false;
        m_current = 0;
        return Next::k_everyoneAgain;
    }
    if (m_leaders.size() > 1) {
        restartWithLeaders(Stage::k_spinOff);
        return reachedHundred ? Next::k_spinOffAtHundred : Next::k_spinOff;
    }
    if (!reachedHundred)
        return Next::k_end;
    restartWithLeaders(Stage::k_bonusSpin);
    return Next::k_bonusSpin;
}

/// They have one spin each.
void GrandDialRules::restartWithLeaders(Stage stage)
{
    for (GrandDialPlayer& player : m_players) {
        player.score = 0;
        player.done = true;
        player.inPlay = std::ranges::count(m_leaders, player.profile) > 0;
    }
    m_stage = stage;
    m_current = std::ranges::find_if(m_players, &GrandDialPlayer::inPlay) - m_players.begin();
    m_leaders.clear();
    m_leadingScore = 0;
}
