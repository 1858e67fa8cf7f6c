#include "game/pricing/warbler/Game_WarblerScreen.h"

#include "framework/core/FMessageTable.h"
#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"
#include "game/widgets/BlinkingButton.h"

namespace {

constexpr int k_closeView = 1;
constexpr FTiming k_toCloseView{700, EasingCurve::k_easeOut};
constexpr FTiming k_pullOut{700};
constexpr FTiming k_closing{700};
constexpr FTiming k_curtainPull{700};
constexpr int k_beforeVerdictMs = 1200;
constexpr int k_winTicks = 8;
constexpr Crowd::Raise k_sympathy{.durationMs = 3000, .level = 48, .applauseOnly = true};

} // namespace

Game_WarblerScreen::Game_WarblerScreen()
{
    lightArcade(m_lightRig);
    placeProduct(m_prizeProduct, *m_prize)->showProduct();
    showSong();
    makeGlows();
}

WarblerSong Game_WarblerScreen::singSong()
{
    // Four whole dollars, however many cents go with them.
    fetchPrize(k_scriptPrize4, {.lowest = 1000, .highest = 9999, .gameType = k_screenWarbler});
    WarblerSong song = singWarbler(m_prizeProduct->price, service<FRandom>());
    gameLog.write("PRIZEE   {}", m_prizeProduct->priceInCents() / 100);
    return song;
}

void Game_WarblerScreen::showSong()
{
    const std::array<int, WarblerSong::k_places> shown = m_song.shownDigits();
    for (std::size_t place = 0; place < shown.size(); ++place) {
        m_digits[place]->setText(std::to_wstring(shown[place]));
        m_digitHomes[place] = m_digits[place]->getPosition();
        m_tileHomes[place] = m_tiles[place]->getPosition();
    }
    gameLog.write("sung with {} at place {}", m_song.extraDigit, m_song.extraPlace);
    m_truePrice->setText(formatAmount(m_song.price()));

    // French writes the sign after the figures, where the closing up leaves it standing.
    const bool signAfter = FMessageTable::language() == Language::k_french;
    m_sign->setVisible(!signAfter);
    m_signAfter->setVisible(signAfter);
}

void Game_WarblerScreen::makeGlows()
{
    m_rowGlow = m_set->makeChild<BlinkingButton>(m_rowGlowPicture);
    m_rowGlow->joinGroup(*m_rowSpot);
    std::vector<FHandle<BlinkingButton>> group{m_rowGlow};
    for (std::size_t choice = 0; choice < m_digitGlows.size(); ++choice) {
        const int place = WarblerSong::k_firstChoice + static_cast<int>(choice);
        const FHandle<BlinkingButton>& glow = m_digitGlows[choice] =
            m_set->makeChild<BlinkingButton>(m_tileGlow, m_hoverSound);
        glow->setStyle({.hiddenWhileWaiting = true});
        glow->joinGroup(*m_tiles[place]);
        // Behind every tile, so that its glow covers none of the neighbours.
        glow->placeBehind(m_tiles[0].get());
        glow->setHitRect(m_tiles[place]->getRect());
        glow->button().setClickListener(then([this, place] { takeOut(place); }));
        group.push_back(glow);
    }
    BlinkingButton::formGroup(group);
    for (FHandle<FRectEffect>& pull : m_curtainPulls)
        pull = makeEffect<FRectEffect>();
}

void Game_WarblerScreen::startGame()
{
    setMood(k_moodIdle);
    say(m_welcomeLine, k_rules);
}

void Game_WarblerScreen::runPhase(WarblerPhase phase)
{
    switch (phase) {
    case k_rules: return say(m_rulesLine, k_choice);
    case k_choice: return offerDigits();
    case k_suspense: return say(m_suspenseLine, k_reveal);
    case k_reveal: return openCurtains();
    case k_verdict: return judge();
    }
}

void Game_WarblerScreen::offerDigits()
{
    clearPopups();
    setMood(k_moodThink);
    // The bubble is placed once the camera stands in the close view, for it stays where it was put on the screen.
    moveToView(
        k_closeView,
        [this] {
            if (m_choosing)
                addHint(m_choiceHint, PopupSide::k_rightHanging, *m_hintAnchor);
        },
        k_toCloseView);
    remark(m_choiceLine);
    m_choosing = true;
    m_rowGlow->setBlinking(true);
    for (const FHandle<BlinkingButton>& glow : m_digitGlows)
        glow->setBlinking(true);
}

/// The digit slips out to the left behind those before it, and fades, while the host has his say.
void Game_WarblerScreen::takeOut(int place)
{
    if (!std::exchange(m_choosing, false))
        return;
    clearPopups();
    setMood(k_moodAnticipation);
    m_rowGlow->setBlinking(false);
    for (const FHandle<BlinkingButton>& glow : m_digitGlows)
        glow->setBlinking(false);
    for (const FHandle<FImage>& tile : m_tiles)
        tile->setImage(m_plainTile);
    m_taken = place;
    gameLog.write("took out place {}: {}", place, m_song.isExtra(place) ? "the extra digit" : "a digit of the price");
    playSound(m_pluckSound);

    const Step pulledOut = afterAll(2, &Game_WarblerScreen::closeUp);
    say(m_takenLine, pulledOut);
    const Step parts = afterAll(2, pulledOut);
    m_tiles[place]->placeBehind(m_tiles[0].get());
    m_digits[place]->placeBehind(m_tiles[0].get());
    for (const FHandle<FWidget>& part : {FHandle<FWidget>(m_tiles[place]), FHandle<FWidget>(m_digits[place])}) {
        slide(part, m_exitSpot->getPosition() + (part->getPosition() - m_tiles[place]->getPosition()), k_pullOut);
        fade(part, 0, k_pullOut, parts);
    }
}

/// The digits before the gap move up one place each, and the sign follows them.
void Game_WarblerScreen::closeUp()
{
    const int taken = m_taken.value();
    m_digits[taken]->setVisible(false);
    m_tiles[taken]->setVisible(false);
    playSound(m_closingSound);
    const Step closed = afterAll(2 * taken + 1, k_suspense);
    for (int place = 0; place < taken; ++place) {
        slide(m_digits[place], m_digitHomes[place + 1], k_closing, closed);
        slide(m_tiles[place], m_tileHomes[place + 1], k_closing, closed);
    }
    slide(m_sign, m_exitSpot->getPosition(), k_closing, closed);
}

/// The curtain over the real price lifts a little, then parts to either side.
void Game_WarblerScreen::openCurtains()
{
    playSound(m_curtainSound);
    const auto pull = [this](const std::array<FRect, 2>& to, Step next) {
        const Step pulled = afterAll(2, std::move(next));
        for (std::size_t side = 0; side < m_curtains.size(); ++side) {
            m_curtainPulls[side]->setTarget(m_curtains[side]);
            m_curtainPulls[side]->setCompletionListener(then(pulled));
            m_curtainPulls[side]->animateRect(to[side], k_curtainPull);
        }
    };
    const FRect lifted = m_curtainLifted->getRect();
    pull({lifted, lifted}, [this, pull] {
        pull({m_curtainLeft->getRect(), m_curtainRight->getRect()}, [this] { wait(k_beforeVerdictMs, k_verdict); });
    });
}

void Game_WarblerScreen::judge()
{
    const bool won = m_song.isExtra(m_taken.value());
    gameLog.write("{}", won ? "won" : "lost");
    if (won) {
        setMood(k_moodWinBig);
        playWinTicks(k_winTicks);
        getApplication().crowd().settleCrowd();
        remark(m_wonLine);
        return winPrize();
    }
    setMood(k_moodLoseBig);
    getApplication().crowd().raiseCrowd(k_sympathy);
    // Filed with the verdict, but the line is heard out over the open curtain, for the real price to sink in.
    setResult({.grade = Grade::k_loss, .won = false});
    say(m_lostLine, &Game_WarblerScreen::queueFinishGame);
}
