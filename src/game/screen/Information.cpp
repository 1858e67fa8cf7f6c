#include "game/screen/Information.h"

#include "bindings/GameScreenBinding.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "game/model/GameLog.h"
#include "game/widgets/AmountCounter.h"
#include "game/widgets/FloatingTextLayer.h"

using enum EasingCurve;

namespace {

constexpr int k_coinCount = 90;
constexpr float k_digitScale = 1.15f;
constexpr int k_digitGapMs = 50;
constexpr int k_pauseMs = 1500;
constexpr int k_recordBlinks = 4;

/// A sign drifts up while it is read, and then leaves by the top.
constexpr FPoint k_drifted{0, -40};
constexpr FTiming k_drift{2000, k_easeIn};
constexpr FPoint k_gone{0, -k_screenSize.height};
constexpr FTiming k_exit{300, k_easeIn};

GameSound& sound()
{
    return getApplication().sound();
}

} // namespace

Information::Information(const GameScreenBinding& bank) : m_bank(bank)
{
    setRect(FRect::at({}, k_screenSize));
    setIgnoreInput(true);
    setVisible(false);
    const FHandle<FWidget> parts[] = {bank.m_winLayer,      bank.m_amountGlow,    bank.m_recordLayer, bank.m_recordText,
                                      bank.m_finalLines[0], bank.m_finalLines[1], bank.m_awardLayer};
    for (const auto& part : parts) {
        addChild(part);
        m_parts.push_back({part, part->getRect()});
    }
    bank.m_winLayer->setPivot(bank.m_amountSpot->getPosition());
    bank.m_awardLayer->setPivot(bank.m_amountSpot->getPosition());
    bank.m_recordLayer->setPivot(bank.m_recordText->getCenter());
}

void Information::showMessage(Message message)
{
    clear();
    m_message = std::move(message);
    m_pendingStep = kind() == InformationKind::k_twoLines ? m_onTwoLineStep : m_message.onDigitsLeave;
    setVisible(isRunning());
    bringToFront();
    switch (kind()) {
    case InformationKind::k_none: break;
    case InformationKind::k_win:
    case InformationKind::k_winAlternate: return showWinTitle();
    case InformationKind::k_twoLines: return showTwoLines();
    case InformationKind::k_pause: m_steps->after(k_pauseMs, [this] { end(); }); break;
    case InformationKind::k_banner: return showBanner();
    }
}

void Information::skip()
{
    notifyStep();
    end();
}

void Information::showWinTitle()
{
    m_bank.m_winTitles[0]->setVisible(kind() == InformationKind::k_win);
    m_bank.m_winTitles[1]->setVisible(kind() == InformationKind::k_winAlternate);
    m_bank.m_winLayer->setVisible(true);
    sound().playSoundEffect(m_bank.m_winTitleSound);

    m_motions.zoom(m_bank.m_winLayer, 2, 1, {150, k_easeIn});
    m_steps->after(150,
                   [this] {
                       m_motions.zoom(m_bank.m_winLayer, 1, 1.2f, {75, k_easeOut});
                   })
        .then(75,
              [this] {
                  m_motions.zoom(m_bank.m_winLayer, 1.2f, 1.1f, {75, k_easeIn});
              })
        .then(75,
              [this] {
                  scatterCoins();
                  m_motions.moveTo(m_bank.m_winLayer, k_drifted, k_drift);
              })
        .then(k_drift.ms, [this] { m_motions.moveTo(m_bank.m_winLayer, k_gone, k_exit); })
        .then(k_exit.ms, [this] { m_message.amount > 0 ? showDigits() : end(); });
}

void Information::showDigits()
{
    sound().playSoundEffect(m_bank.m_digitsSound);
    m_motions.fadeIn(m_bank.m_amountGlow, {500});
    m_digits = makeHandle<AmountCounter>(m_bank, m_message.amount, k_digitScale);
    m_digits->setCenter(m_bank.m_amountSpot->getPosition());
    m_digits->popFromTheRight();
    // The first glyph waits as long as each of the others does for the one before it.
    m_digits->startAfter(k_digitGapMs, [this] {
        if (m_digits)
            m_message.isRecord ? showRecord() : sendDigitsOff();
    });
    addChild(m_digits);
}

void Information::showRecord()
{
    const auto setShown = [this](bool shown) {
        m_bank.m_recordLayer->setVisible(shown);
        m_bank.m_recordText->setVisible(shown);
    };
    setShown(true);
    m_motions.fadeIn(m_bank.m_recordPicture, {400, k_easeIn});
    m_motions.fadeIn(m_bank.m_recordText, {400, k_easeIn});
    m_motions.zoom(m_bank.m_recordLayer, 0.1f, 1, {400, k_easeOut});
    sound().playRandomSpeech(m_bank.m_recordSpeech);

    for (int blink = 0; blink < k_recordBlinks; ++blink)
        m_steps->then(blink == 0 ? 1100 : 600, [=] { setShown(false); }).then(300, [=] { setShown(true); });
    m_steps->then(600, [this] {
        m_motions.fadeOut(m_bank.m_recordPicture, {400, k_easeOut});
        m_motions.fadeOut(m_bank.m_recordText, {400, k_easeOut});
    });
    m_steps->then(400, [this] { sendDigitsOff(); });
}

void Information::sendDigitsOff()
{
    constexpr int k_fadeMs = 1200;
    m_steps->after(k_fadeMs, [this] { end(); });
    notifyStep();
    bringToFront();

    const FPoint flight = m_bank.m_amountDestination->getPosition() - m_bank.m_amountSpot->getPosition();
    m_motions.moveTo(m_digits, m_digits->getPosition() + flight, {1500, k_easeIn});
    m_digits->fadeOut(k_fadeMs, 128);
    m_motions.fadeOut(m_bank.m_amountGlow, {k_fadeMs / 2});
    sound().playSoundEffect(m_bank.m_digitsLeaveSound);
}

void Information::showTwoLines()
{
    constexpr FTiming k_fade{500, k_easeOut};
    m_steps->after(800, [=, this] { m_motions.fadeIn(m_bank.m_finalLines[0], k_fade); })
        .then(k_fade.ms + 200, [=, this] { m_motions.fadeIn(m_bank.m_finalLines[1], k_fade); })
        .then(k_fade.ms + 1000, [this] { notifyStep(); })
        .then(2000, [this] { end(); });
}

void Information::showBanner()
{
    m_bank.m_awardLayer->setVisible(true);
    m_bank.m_awardPicture->setAlpha(255);
    m_bank.m_awardText->setAlpha(255);
    auto& pop = m_motions.make<FPopEffect>();
    pop.setContainerTarget(m_bank.m_awardLayer);
    pop.snapTo(2);
    pop.start();
    sound().playRandomSpeech(m_bank.m_awardSpeech);

    // When the pop begins to settle, and when it has rested.
    constexpr int k_settleMs = 450;
    constexpr int k_popMs = 1150;
    m_steps->after(k_settleMs, [this] { scatterCoins(); })
        .then(k_popMs - k_settleMs, [this] { m_motions.moveTo(m_bank.m_awardLayer, k_drifted, k_drift); })
        .then(k_drift.ms,
              [this] {
                  m_motions.moveTo(m_bank.m_awardLayer, k_gone, k_exit);
                  m_motions.fadeOut(m_bank.m_awardPicture, {k_exit.ms, k_easeOut});
                  m_motions.fadeOut(m_bank.m_awardText, {k_exit.ms, k_easeOut});
              })
        .then(k_exit.ms, [this] { end(); });
}

void Information::scatterCoins()
{
    const FWidget& spot = *m_bank.m_winCoinsSpot;
    const auto coins = makeHandle<FloatingTextLayer>(m_bank.m_floatingSprite, k_coinCount, spot.getWidth());
    coins->setPosition(spot.getPosition());
    coins->start();
    m_coins = coins;
    // Behind the words, which must stay readable.
    callOnOwnerThread([=, this] {
        addChild(coins);
        coins->sendToBack();
    });
}

void Information::end()
{
    if (!isRunning())
        return;
    const FCallback onEnd = std::exchange(m_message, {}).onEnd;
    m_pendingStep = {};
    setVisible(false);
    clear();
    onEnd();
    gameLog.write("/////////////test");
}

void Information::clear()
{
    m_steps->clear();
    m_motions.stop();
    for (const auto& [widget, home] : m_parts) {
        widget->setVisible(false);
        widget->setRect(home);
    }
    if (m_digits)
        removeChild(std::exchange(m_digits, nullptr));
    if (m_coins)
        removeChild(std::exchange(m_coins, nullptr));
}
