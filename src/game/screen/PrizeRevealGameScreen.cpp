#include "game/screen/PrizeRevealGameScreen.h"

#include "game/screen/PrizeReveal.h"
#include "game/widgets/ContestantPanel.h"
#include "game/widgets/PlayerWindow.h"
#include "game/widgets/Timeline.h"

namespace {

constexpr int k_announceDelayMs = 2000;
/// The doors open this long after the announcement begins, whether it is still being said or has ended.
constexpr int k_announcementMs = 3000;
constexpr int k_cheerDelayMs = 2000;
constexpr Crowd::Raise k_cheer{.durationMs = 5000, .level = 64};
constexpr int k_musicFadeMs = 4000;
constexpr int k_playDelayMs = 1000;

} // namespace

PrizeRevealGameScreen::PrizeRevealGameScreen()
    : m_prizeReveal(makeChild<PrizeReveal>(*this)), m_introSteps(makeEffect<Timeline>(*this))
{
}

void PrizeRevealGameScreen::onPrime()
{
    PricingGameScreen::onPrime();
    m_showPrizeIntro = m_showPrizeIntro && m_prizeProduct;
    if (!m_showPrizeIntro)
        return;
    primePrizeReveal(m_prizeProduct);
    m_playerWindow->bringToFront();
}

void PrizeRevealGameScreen::primePrizeReveal(ProductRef product)
{
    m_prizeReveal->reset();
    m_products.push_back(m_prizeReveal->setProduct(std::move(product)));
    m_contestantPanel->bringToFront();
    m_dialogueBox->bringToFront();
}

void PrizeRevealGameScreen::revealProduct(ProductRef product, const ProductReveal& how)
{
    if (how.reset) {
        m_prizeReveal->reset();
        m_contestantPanel->bringToFront();
    }
    if (!how.skipSettingProduct)
        m_products.push_back(m_prizeReveal->setProduct(std::move(product)));
    m_prizeReveal->revealPrize(queued(&PrizeRevealGameScreen::onPrizeRevealDone), {.openNow = how.openNow});
}

void PrizeRevealGameScreen::runIntro()
{
    if (!m_showPrizeIntro)
        return beginPlay();
    playMusic(m_prizeMusic);
    revealProduct(m_prizeProduct, {.openNow = false, .skipSettingProduct = true});
    m_introSteps->after(k_announceDelayMs, [this] { announcePrize(); });
}

void PrizeRevealGameScreen::announcePrize()
{
    m_introSteps->after(k_announcementMs, [this] { openDoors(); });
    say(m_prizeAnnouncements);
}

void PrizeRevealGameScreen::openDoors()
{
    m_dialogueBox->setDoneHandler({});
    playSound(m_doorSound);
    m_prizeReveal->openDoor();
    m_introSteps->after(k_cheerDelayMs, [this] {
        setMood(k_moodClap);
        getApplication().crowd().raiseCrowd(k_cheer);
    });
}

void PrizeRevealGameScreen::onPrizeRevealDone()
{
    getApplication().sound().fadeOutMusic(k_musicFadeMs);
    setMood(k_moodIdle);
    m_dialogueBox->clear();
    m_dialogueBox->stopVoice();
    m_introSteps->after(k_playDelayMs, [this] { beginPlay(); });
}
