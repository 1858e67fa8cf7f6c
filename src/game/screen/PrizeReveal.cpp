#include "game/screen/PrizeReveal.h"

#include "bindings/Bank073Binding.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "game/model/GameLog.h"
#include "game/screen/ProductWidget.h"
#include "game/widgets/BulbChase.h"
#include "game/widgets/Timeline.h"

namespace {

constexpr int k_openStepMs = 1000;
constexpr int k_closeStepMs = 500;
constexpr int k_exitDelayMs = 300;
constexpr int k_skipFadeMs = 2000;
constexpr float k_packageZoom = 1.5625f;
constexpr FTiming k_zoomTiming{700, EasingCurve::k_easeIn};

/// The top left corners of the arch's bulbs, on a grid twice as fine as the screen.
// clang-format off
constexpr FPoint k_bulbPlaces[] = {
    {89, 617}, {89, 581}, {89, 544}, {89, 508}, {89, 474}, {89, 438}, {89, 401}, {89, 367},
    {89, 332}, {89, 296}, {89, 262}, {97, 231}, {115, 201}, {143, 180}, {174, 170}, {215, 168},
    {257, 168}, {297, 168}, {331, 168}, {368, 168}, {410, 168}, {450, 168}, {486, 167}, {523, 166},
    {565, 166}, {605, 166}, {638, 166}, {676, 166}, {718, 166}, {759, 166}, {800, 166}, {837, 166},
    {879, 165}, {919, 166}, {953, 166}, {990, 165}, {1032, 165}, {1072, 165}, {1111, 165}, {1149, 165},
    {1191, 165}, {1231, 165}, {1265, 165}, {1301, 163}, {1344, 163}, {1384, 163}, {1415, 166}, {1445, 177},
    {1472, 200}, {1491, 230}, {1496, 262}, {1496, 296}, {1496, 332}, {1496, 367}, {1496, 401}, {1496, 438},
    {1496, 474}, {1497, 508}, {1497, 544}, {1497, 579}, {1497, 614},
};
// clang-format on

} // namespace

PrizeReveal::PrizeReveal(const Bank073Binding& screen)
    : m_screen(screen),
      m_dialogueBox(screen.dialogueBox()),
      m_stage(screen.m_prizeStage),
      m_skipButton(screen.m_skipPrizes),
      m_scroll(makeEffect<FScrollEffect>(m_stage)),
      m_steps(makeEffect<Timeline>(*this))
{
    setRect(FRect::at({}, k_screenSize));
    setVisible(false);
    addChild(m_stage);
    m_stage->setVisible(true);
    m_stage->setPivot(getCenter());
    m_zoom->setContainerTarget(m_stage);
    addChild(m_skipButton);
    m_skipButton->setClickListener(makeDelegate(*this, &PrizeReveal::onSkip));

    for (int pair = 0; pair < k_doorPairs; ++pair) {
        for (const int direction : {-1, 1}) {
            const auto& panel = (direction < 0 ? screen.m_leftDoors : screen.m_rightDoors).at(pair);
            m_doors.push_back({panel, makeEffect<FMoveEffect>(panel), panel->getPosition(), pair, direction});
        }
    }
    buildArch(screen);
}

void PrizeReveal::buildArch(const Bank073Binding& screen)
{
    const FRect frame = screen.m_prizeArch->getRect();
    gameLog.write("positionRatioX: {}", static_cast<double>(frame.width()) / k_screenSize.width);
    m_arch = m_stage->makeChild<BulbChase>(screen.m_unlitBulb, screen.m_litBulb);
    m_arch->setRect(getRect());
    for (const FPoint place : k_bulbPlaces) {
        const FPoint corner{place.x / 2 * frame.width() / k_screenSize.width,
                            place.y / 2 * frame.height() / k_screenSize.height};
        const FRect bulb = FRect::at(frame.topLeft() + corner, screen.m_unlitBulb->getSize());
        m_arch->addBulb(bulb, FRect::around(bulb.center(), screen.m_litBulb->getSize()));
    }
}

void PrizeReveal::reset()
{
    m_steps->clear();
    m_arch->stopChase();
    moveDoors(0, 0);
    m_zoom->zoomTo(1, {});
    m_scroll->scrollTo({}, {});
    clearProducts();
    m_active = false;
    setVisible(true);
    bringToFront();
}

void PrizeReveal::clearProducts()
{
    for (const FHandle<ProductWidget>& widget : std::exchange(m_productWidgets, {})) {
        widget->stopMedia();
        widget->reparent(nullptr);
    }
}

FHandle<ProductWidget> PrizeReveal::addProduct(ProductRef product, const FWidget& slot)
{
    const auto widget = m_screen.m_prizeShelf->makeChild<ProductWidget>(m_screen, m_dialogueBox);
    widget->setRect(slot.getRect());
    widget->setProduct(std::move(product));
    return m_productWidgets.emplace_back(widget);
}

FHandle<ProductWidget> PrizeReveal::setProduct(ProductRef product)
{
    gameLog.write("setProduct");
    clearProducts();
    m_screen.m_singleFrame->setVisible(true);
    m_screen.m_packageFrames->setVisible(false);
    return addProduct(std::move(product), *m_screen.m_singleSlot);
}

std::vector<FHandle<ProductWidget>> PrizeReveal::loadProducts(const ProductList& products)
{
    gameLog.write("loadProduct");
    clearProducts();
    m_screen.m_singleFrame->setVisible(false);
    m_screen.m_packageFrames->setVisible(true);
    for (std::size_t index = 0; index < products.size(); ++index)
        addProduct(products[index], *m_screen.m_packageSlots[index % k_packageSize])->setVisible(false);
    setVisible(false);
    return m_productWidgets;
}

void PrizeReveal::revealPrize(FCallback done, const Options& options)
{
    gameLog.write("revealPrize");
    begin(0, 1, std::move(done), options);
}

void PrizeReveal::revealLoadedPrize(std::size_t package, FCallback done, const Options& options)
{
    gameLog.write("revealLoadedPrize");
    begin(package * k_packageSize, k_packageSize, std::move(done), options);
}

void PrizeReveal::begin(std::size_t first, std::size_t count, FCallback done, const Options& options)
{
    m_nextProduct = first;
    m_endProduct = first + count;
    for (std::size_t index = first; index < m_endProduct; ++index)
        m_productWidgets.at(index)->setVisible(true);
    m_onDone = std::move(done);
    m_hideOnExit = options.hideOnExit;
    m_active = true;
    // A reveal that was skipped has left the doors where they were.
    moveDoors(0, 0);

    m_skipButton->setVisible(options.skippable);
    m_arch->startChase();
    setVisible(true);
    m_dialogueBox->setPlacement(DialogueBox::k_docked);
    m_dialogueBox->bringToFront();
    if (options.openNow)
        openDoor();
}

void PrizeReveal::openDoor()
{
    if (!m_active || m_doorStep != 0)
        return;
    if (m_endProduct - m_nextProduct == k_packageSize) {
        m_zoom->zoomTo(k_packageZoom, k_zoomTiming);
        m_scroll->scrollTo(m_screen.m_packageScroll->getPosition(), k_zoomTiming);
    }
    continueOpening();
    presentation();
}

/// The middle pair goes first and takes the others along, until all stand one behind the other in the wings.
void PrizeReveal::moveDoors(int step, int ms)
{
    m_doorStep = step;
    for (const Door& door : m_doors) {
        const int distance = std::max(step - door.pair, 0) * door.panel->getWidth();
        door.move->moveTo(door.home + FPoint{door.direction * distance, 0}, {ms});
        if (ms == 0)
            door.move->finish();
    }
}

void PrizeReveal::continueOpening()
{
    const bool open = m_doorStep == k_doorPairs;
    for (const FHandle<ProductWidget>& widget : m_productWidgets)
        widget->setSkippable(open);
    if (open)
        return;
    gameLog.write("openDoor");
    moveDoors(m_doorStep + 1, k_openStepMs);
    m_steps->after(k_openStepMs, [this] {
        gameLog.write("openDoorHandler");
        continueOpening();
    });
}

void PrizeReveal::presentation()
{
    if (m_nextProduct == m_endProduct)
        return closeDoor();
    gameLog.write("presentation");
    gameLog.write("playAd");
    ProductWidget& widget = *m_productWidgets[m_nextProduct++];
    if (widget.product()->id == 0)
        return exit();
    widget.present(makeCallbackDelegate(*this, [this] {
        if (m_nextProduct != m_endProduct) {
            gameLog.write("prepareToTransit");
            gameLog.write("transition");
        }
        presentation();
    }));
}

void PrizeReveal::closeDoor()
{
    m_skipButton->setVisible(false);
    if (m_doorStep == 0) {
        gameLog.write("prepareToExit");
        getApplication().saveParams();
        m_steps->after(k_exitDelayMs, [this] { exit(); });
        return;
    }
    gameLog.write("closeDoor");
    moveDoors(m_doorStep - 1, k_closeStepMs);
    m_steps->after(k_closeStepMs, [this] {
        gameLog.write("closeDoorHandler");
        closeDoor();
    });
}

void PrizeReveal::onSkip()
{
    VLVOOnlineUserInterface& application = getApplication();
    if (!m_active || application.isPaused())
        return;
    gameLog.write("onSkip");
    application.sound().stopSpeech();
    m_productWidgets.front()->fadeOutMusicUnlessItHasSound(k_skipFadeMs);
    application.saveParams();
    exit();
}

void PrizeReveal::exit()
{
    // Packages are revealed in turn and never again: once the doors are closed, the first lets its media go.
    if (m_productWidgets.size() > 1)
        for (std::size_t index = 0; index < std::min(k_packageSize, m_productWidgets.size()); ++index)
            m_productWidgets[index]->releaseMedia();
    gameLog.write("exit");
    m_active = false;
    m_steps->clear();
    // An arch that stays on screen chases until the reveal is set up again.
    if (m_hideOnExit)
        m_arch->stopChase();
    m_skipButton->setVisible(false);
    for (const FHandle<ProductWidget>& widget : m_productWidgets) {
        widget->stopMedia();
        widget->setVisible(false);
    }
    setVisible(!m_hideOnExit);
    std::exchange(m_onDone, {})();
}
