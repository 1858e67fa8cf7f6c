#include "game/pricing/nightjar/Game_NightjarScreen.h"

#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"

namespace {

constexpr int k_pushMs = 750;
constexpr FTiming k_pushTiming{k_pushMs};
constexpr FTiming k_coverTiming{750};
/// A falling block keeps sliding at one and a half slots a push.
constexpr float k_fallSlots = 1.5f;

} // namespace

Game_NightjarScreen::Game_NightjarScreen()
{
    lightArcade(m_lightRig);
    placeProduct(m_prizeProduct, *m_prize)->showProduct();
    const FSize face = m_blockTemplate->getSize();
    for (int block = 0; block < NightjarRow::k_blocks; ++block) {
        const auto index = static_cast<std::size_t>(block);
        m_blocks[index]->setRect(FRect::around(slotCenter(block), {2 * face.width, 2 * face.height}));
        m_blocks[index]->setImage(m_blockFaces[static_cast<std::size_t>(m_row.digits[index])]);
    }
    m_priceCover->setPosition(m_coverClosedSpot->getPosition());
    placeControls();
}

NightjarRow Game_NightjarScreen::dealRow()
{
    fetchPrize(k_scriptPrize4, {.lowest = 1000, .highest = 9999, .gameType = k_screenNightjar});
    NightjarRow row = dealNightjarRow(m_prizeProduct->roundedPrice(), service<FRandom>());
    std::string digits;
    for (const int digit : row.digits)
        digits += static_cast<char>('0' + digit);
    gameLog.write("Blocks {}, the price from block {}", digits, row.priceAt);
    return row;
}

FPoint Game_NightjarScreen::slotCenter(int slot) const
{
    constexpr int k_lastSlot = 12;
    return m_blockTemplate->getCenter() - FPoint{(k_lastSlot - slot) * m_blockTemplate->getWidth(), 0};
}

/// The ram stands just left of block 0, and stays there while the row moves away from it.
void Game_NightjarScreen::placeControls()
{
    m_pushButton->setCenter(m_blocks[0]->getCenter() - FPoint{m_pushButton->getWidth(), 0});
    showRam(false);
    m_stopButton->setEnabled(false);
}

/// The ram and the word over it come and go together: the word is never left over an empty counter end.
void Game_NightjarScreen::showRam(bool shown)
{
    m_pushButton->setVisible(shown);
    m_pushLabel->setVisible(shown);
}

void Game_NightjarScreen::showMessagePopup()
{
    clearPopups();
    // Right of the ram lies the row, and above it the ram's word and the stop button: the push bubble opens to the
    // ram's left, pushed in at the screen's edge, low enough to leave the ram in sight and high enough to leave the
    // contestant's name tag. Left of the stop button stands the contestant: its bubble rises to the right, between
    // the button and the prize, over the counter's left end.
    const FWidget& ram = *m_pushHintSpot;
    addHint(m_pushHint, PopupSide::k_leftHanging,
            MessagePopup::Anchor(ram.mapToScreen({ram.getLeft(), ram.getBottom() + ram.getHeight() / 2})));
    const FRect stop = m_stopHintSpot->screenRect();
    addHint(m_stopHint, PopupSide::k_rightRising, MessagePopup::Anchor({stop.right, stop.top + stop.height() / 2}));
}

void Game_NightjarScreen::setButtonsEnabled(bool enabled)
{
    m_pushButton->setEnabled(enabled);
    m_stopButton->setEnabled(enabled && m_pushCount >= NightjarRow::k_firstStop);
}

void Game_NightjarScreen::startGame()
{
    setMood(k_moodIdle);
    say(m_openingLine, &Game_NightjarScreen::onOpeningDone);
}

void Game_NightjarScreen::onOpeningDone()
{
    showMessagePopup();
    say(m_rulesLine, &Game_NightjarScreen::onRulesDone);
}

void Game_NightjarScreen::onRulesDone()
{
    setMood(k_moodThink);
    offerPush();
}

void Game_NightjarScreen::offerPush()
{
    m_pushing = false;
    showRam(true);
    setButtonsEnabled(true);
}

// The pushes

void Game_NightjarScreen::onPush(FButton&)
{
    if (m_pushing || m_pushCount >= NightjarRow::k_lastPush || result())
        return;
    m_pushing = true;
    setButtonsEnabled(false);
    showRam(false);
    playSound(m_slideSound);
    ++m_pushCount;
    pushRow();
}

/// Every block on the counter slides one slot to the right. From the fifth push on, the one in the last slot goes on
/// over the edge, and the push ends when it has both slid and landed.
void Game_NightjarScreen::pushRow()
{
    const bool drops = m_pushCount > NightjarRow::k_firstStop;
    const Step done =
        drops ? afterAll(2, &Game_NightjarScreen::onPushPartDone) : Step(&Game_NightjarScreen::onPushPartDone);
    const int onCounter = NightjarRow::blocksLeft(m_pushCount);
    const FSize size = m_blocks[0]->getSize();
    for (int block = 0; block < onCounter; ++block) {
        const FPoint to = FRect::around(slotCenter(block + m_pushCount), size).topLeft();
        slide(m_blocks[static_cast<std::size_t>(block)], to, k_pushTiming, block == 0 ? done : nothing);
    }
    if (drops)
        dropBlock(onCounter, done);
}

void Game_NightjarScreen::dropBlock(int block, Step landed)
{
    const FWidget& widget = *m_blocks[static_cast<std::size_t>(block)];
    const float speed = static_cast<float>(m_blockTemplate->getWidth()) * k_fallSlots / k_pushMs;
    m_fallingBlock = block;
    m_afterLanding = std::move(landed);
    m_blocks[static_cast<std::size_t>(block)]->placeBehind(m_floorFront);
    m_fall.emplace(widget.getCenter(), widget.getSize(), speed,
                   NightjarFall::Ground{.tableRight = m_table->getRight(), .floorTop = m_floor->getTop()});
}

void Game_NightjarScreen::onUpdate(int elapsedMs)
{
    Game_NightjarScreenBinding::onUpdate(elapsedMs);
    if (m_fall)
        stepFall(elapsedMs);
}

void Game_NightjarScreen::stepFall(int elapsedMs)
{
    const bool landed = m_fall->advance(elapsedMs, getApplication().isPaused());
    FWidget& block = *m_blocks[static_cast<std::size_t>(m_fallingBlock)];
    block.setCenter(m_fall->center());
    block.setRotation(static_cast<float>(m_fall->rotation()));
    if (!landed)
        return;
    m_fall.reset();
    goTo(std::exchange(m_afterLanding, {}));
}

void Game_NightjarScreen::onPushPartDone()
{
    if (m_pushCount > NightjarRow::k_firstStop)
        playSound(m_blockDropSound);
    if (m_pushCount >= NightjarRow::k_lastPush)
        return endPushing();
    showMessagePopup();
    offerPush();
}

// The stop and the reveal

void Game_NightjarScreen::onStop(FButton&)
{
    if (m_pushing || m_pushCount < NightjarRow::k_firstStop || result())
        return;
    m_pushing = true;
    closePushing();
    say(m_stopLine, &Game_NightjarScreen::endPushing);
}

void Game_NightjarScreen::closePushing()
{
    setMood(k_moodAnticipation);
    hidePushedBlocks();
    clearPopups();
    showRam(false);
    setButtonsEnabled(false);
}

void Game_NightjarScreen::hidePushedBlocks()
{
    for (int block = NightjarRow::blocksLeft(m_pushCount); block < NightjarRow::k_blocks; ++block)
        m_blocks[static_cast<std::size_t>(block)]->setVisible(false);
}

void Game_NightjarScreen::endPushing()
{
    closePushing();
    say(m_preRevealLine, &Game_NightjarScreen::revealPrice);
}

void Game_NightjarScreen::revealPrice()
{
    const int price = m_prizeProduct->roundedPrice();
    // Digit for digit as the blocks read it, with no sign or groups between the digits.
    m_priceLabel->setText(std::to_wstring(price));
    slide(m_priceCover, m_coverOpenSpot->getPosition(), k_coverTiming);
    playSound(m_flipSound);
    const bool won = m_row.numberLeft(m_pushCount) == price;
    gameLog.write("Stopped after {} pushes on {}: {}", m_pushCount, m_row.numberLeft(m_pushCount),
                  won ? "won" : "lost");
    if (won) {
        celebrate(0);
        say(m_wonLine, [this] { winPrize(); });
    } else {
        commiserate();
        say(m_lostLine, [this] { lose(); });
    }
}
