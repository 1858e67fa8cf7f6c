#include "game/rounds/final/FinalFaceoffScreen.h"

#include "framework/core/FRandom.h"
#include "game/rounds/final/FinaleStageWidget.h"
#include "game/screen/PrizeReveal.h"
#include "game/widgets/ContestantPanel.h"
#include "game/widgets/DigitDisplay.h"
#include "game/widgets/PlayerWindow.h"
#include "game/widgets/Timeline.h"

using enum FinaleStageWidget::Padding;

namespace {

constexpr Crowd::Raise k_welcome{.durationMs = 4000, .level = 64};
constexpr int k_nameTagMoveMs = 500;
constexpr int k_passGestureMs = 4000;
/// At full size, the finalist who watches a package would hide its first prize.
constexpr float k_onlookerScale = 0.55f;

/// The first of them decides about the first package.
ProfileList finalistsInOrder(VLVOModel& model)
{
    model.completeFinalists();
    const Show& show = model.show();
    ProfileList finalists = show.finalists;
    const bool isDuel = show.mode == ShowMode::k_multiplayer && show.playerCount == 2;
    if (isDuel && finalists.at(0)->seasonWinnings() <= finalists.at(1)->seasonWinnings())
        std::swap(finalists[0], finalists[1]);
    return finalists;
}

} // namespace

FinalFaceoffScreen::FinalFaceoffScreen()
    : m_packageProducts(drawPackages(getApplication().model().products())),
      m_prizeReveal(makeChild<PrizeReveal>(*this)),
      m_bidEntry(m_bidDesk->makeChild<DigitDisplay>(*this, DigitDisplay::slotsOf(m_bidSlots))),
      m_steps(makeEffect<Timeline>(*this)),
      m_nameTagSteps(makeEffect<Timeline>(*this))
{
    m_products = m_prizeReveal->loadProducts(m_packageProducts);
    m_bidEntry->setChangeListener([this](int value) { m_stage->setStandNumber(value, active().stand(), k_zeros); });

    m_stage->createScene();
    m_stage->showWholeStage();
    getApplication().addPausableTimer(m_stage);
    seatFinalists();
}

void FinalFaceoffScreen::seatFinalists()
{
    VLVOModel& model = getApplication().model();
    const ProfileList finalists = finalistsInOrder(model);
    for (std::size_t index = 0; index < m_contestants.size(); ++index) {
        FinalFaceoffContestant& finalist = m_contestants[index];
        finalist.index = index;
        finalist.profile = finalists.at(index);
        finalist.profile->highlight.reset();
        finalist.widget = m_stage->makeChild<ContestantWidget>(*this, finalist.profile, ContestantWidget::k_onStage);
        finalist.widget->setSceneWidget(m_stage);
        finalist.widget->createAvatar(*m_stage, finalist.stand());
        m_stage->placeAtStand(finalist.stand());

        const auto plate = m_nameTags[index]->makeChild<ContestantNamePlate>(*this, ContestantNamePlate::k_nameTag);
        plate->showProfile(*finalist.profile);
        plate->setMarksVisible(finalist.profile->isHuman() && model.show().strikesCount);
    }
}

void FinalFaceoffScreen::onPrime()
{
    GameScreen::onPrime();
    m_contestantPanel->setContestantVisible(false);
    m_dialogueBox->setPlacementAtOnce(DialogueBox::k_docked);
    m_dialogueBox->clear();
    playMusic(m_finalMusic);
    getApplication().crowd().raiseCrowd(k_welcome);
    wait(1000, &FinalFaceoffScreen::welcome);
}

const ProductRef& FinalFaceoffScreen::packageLeader(std::size_t package) const
{
    return m_packageProducts.at(package * PrizeReveal::k_packageSize);
}

void FinalFaceoffScreen::wait(int ms, Step next)
{
    m_steps->after(ms, [this, next] { (this->*next)(); });
}

void FinalFaceoffScreen::say(const SpokenLine& line, Step next)
{
    m_dialogueBox->sayLine(line, queued(next));
}

void FinalFaceoffScreen::showAmount(int amount, FCallback done)
{
    m_dialogueBox->showText(makeText(formatAmount(amount) + L"."), std::move(done));
}

void FinalFaceoffScreen::turnTo(std::size_t index)
{
    m_activeIndex = index;
    setPlayerPlaceholder(*active().profile);
    m_stage->showCloseUp(active().stand());
    moveNameTags(index);
}

/// The tag that gives way steps aside first, and then the two change places.
void FinalFaceoffScreen::moveNameTags(std::size_t first)
{
    if (std::exchange(m_firstNameTag, first) == first)
        return;
    const auto move = [this](std::size_t tag, const FHandle<FWidget>& place) {
        m_nameTagMoves.moveTo(m_nameTags[tag], place->getPosition(), {k_nameTagMoveMs});
    };
    playSound(m_tagLiftSound);
    m_nameTagMoves.stop();
    move(1 - first, m_customNameTagMovePos);
    m_nameTagSteps->after(k_nameTagMoveMs, [this, move, first] {
        playSound(m_tagSwapSound);
        m_nameTagMoves.stop();
        m_nameTags[first]->bringToFront();
        move(first, m_nameTagPlaces[0]);
        move(1 - first, m_nameTagPlaces[1]);
    });
}

void FinalFaceoffScreen::showFigure(const FText& caption, int amount)
{
    m_figureCaptions[m_activeIndex]->setText(caption);
    m_figures[m_activeIndex]->setText(formatAmount(amount));
}

// The packages

void FinalFaceoffScreen::startFirstReveal()
{
    revealPackage(0, false);
}

void FinalFaceoffScreen::startSecondReveal()
{
    m_activeIndex = rival().index;
    // Whoever has yet to bid on the package must see it.
    revealPackage(1, !active().profile->isHuman());
}

void FinalFaceoffScreen::revealPackage(std::size_t package, bool skippable)
{
    m_dialogueBox->setDoneHandler({});
    // The doors cover it, and it is costly to draw.
    m_stage->setVisible(false);
    m_nameTagLayer->setVisible(false);
    m_prizeReveal->bringToFront();

    m_contestantPanel->setContestant(active().profile);
    m_contestantPanel->namePlate().setVisible(false);
    m_contestantPanel->setPivot(m_onlookerPivot->getPosition());
    m_contestantPanel->setScale(k_onlookerScale);
    m_contestantPanel->setContestantVisible(true);
    m_contestantPanel->bringToFront();

    playMusic(m_prizeMusic);
    playSound(m_doorSound);
    revealPrize(package, skippable);
}

void FinalFaceoffScreen::revealPrize(std::size_t package, bool skippable)
{
    m_prizeReveal->revealLoadedPrize(package, makeCallbackDelegate(*this, [this] { onPrizeRevealDone(); }),
                                     {.skippable = skippable});
}

void FinalFaceoffScreen::onPrizeRevealDone()
{
    m_dialogueBox->clear();
    m_contestantPanel->setContestantVisible(false);
    m_contestantPanel->setScale(1);
    m_contestantPanel->namePlate().setVisible(true);
    m_stage->setVisible(true);
    m_nameTagLayer->setVisible(true);
    playMusic(m_finalMusic);
    wait(1500, std::exchange(m_firstRevealDone, true) ? &FinalFaceoffScreen::startBidding
                                                      : &FinalFaceoffScreen::askKeepOrPass);
}

// Keep or pass

void FinalFaceoffScreen::askKeepOrPass()
{
    turnTo(0);
    say(m_decisionLine, &FinalFaceoffScreen::awaitDecision);
}

void FinalFaceoffScreen::awaitDecision()
{
    if (!active().profile->isHuman())
        return wait(1500, &FinalFaceoffScreen::decideForComputer);
    m_decisionDesk->setVisible(true);
    addPopup(m_keepHint, PopupSide::k_leftRising, *m_keepButton);
    addPopup(m_passHint, PopupSide::k_leftHanging, *m_passButton);
}

void FinalFaceoffScreen::decideForComputer()
{
    m_dialogueBox->clear();
    handOutPackages(computerKeepsPackage(service<FRandom>()));
    wait(1000, &FinalFaceoffScreen::startBidding);
}

void FinalFaceoffScreen::onDecision(bool keep)
{
    if (!m_decisionDesk->isVisible())
        return;
    m_decisionDesk->setVisible(false);
    clearPopups();
    handOutPackages(keep);
    startBidding();
}

void FinalFaceoffScreen::handOutPackages(bool firstPackageKept)
{
    if (!firstPackageKept) {
        active().widget->setMood(k_moodPass, k_passGestureMs, k_moodIdle);
        m_activeIndex = rival().index;
        moveNameTags(m_activeIndex);
    }
    active().package = 0;
    rival().package = 1;
    for (const FinalFaceoffContestant& finalist : m_contestants) {
        m_packageLabels[finalist.index]->setText(m_packageNames[finalist.package]);
        m_slips[finalist.index]->setVisible(true);
    }
}

// The bids

void FinalFaceoffScreen::askForBid()
{
    turnTo(m_activeIndex);
    m_dialogueBox->sayRandomLine(m_bidLines, queued(&FinalFaceoffScreen::awaitBid));
    active().widget->setMood(k_moodThinkHard);
}

void FinalFaceoffScreen::awaitBid()
{
    if (active().profile->isHuman())
        return openBidEntry();
    wait(1000, &FinalFaceoffScreen::bidForComputer);
}

void FinalFaceoffScreen::openBidEntry()
{
    m_bidEntry->setValue(0);
    m_bidEntry->setEnabled(true);
    m_stage->setStandNumber(0, active().stand(), k_zeros);
    m_bidDesk->setVisible(true);
    addPopup(m_dialHint, PopupSide::k_leftRising, *m_bidEntry);
    addPopup(m_submitHint, PopupSide::k_leftHanging, *m_submitButton);
}

void FinalFaceoffScreen::closeBidEntry()
{
    clearPopups();
    m_bidEntry->setEnabled(false);
    m_bidDesk->setVisible(false);
}

void FinalFaceoffScreen::onSubmitBid(FButton&)
{
    if (!m_bidEntry->isEnabled() || m_bidEntry->getValue() == 0)
        return;
    closeBidEntry();
    takeBid(m_bidEntry->getValue());
    wait(2000, &FinalFaceoffScreen::announceBid);
}

void FinalFaceoffScreen::bidForComputer()
{
    takeBid(GuessAI(packageLeader(active().package)->roundedPrice(), rival().bid, service<FRandom>()));
    announceBid();
}

void FinalFaceoffScreen::takeBid(int amount)
{
    active().bid = FinalBid{amount, packageLeader(active().package)->roundedPrice()};
    playWinSound();
    m_stage->setStandNumber(amount, active().stand(), k_zeros);
    showFigure(m_bidCaption, amount);
}

void FinalFaceoffScreen::announceBid()
{
    active().widget->setMood(k_moodIdle);
    showAmount(active().bid->amount);
    wait(2000, &FinalFaceoffScreen::afterBid);
}

void FinalFaceoffScreen::afterBid()
{
    m_stage->showCloseUp(m_contestants[1].stand());
    if (rival().bid)
        wait(2000, &FinalFaceoffScreen::startReveal);
    else
        startSecondReveal();
}
