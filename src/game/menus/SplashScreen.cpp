#include "game/menus/SplashScreen.h"

#include "framework/core/FContext.h"
#include "framework/graphics/FGraphModule.h"
#include "framework/media/FCursor.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "game/model/GameLog.h"

namespace {

using Application = VLVOOnlineUserInterface;

constexpr int k_noticeMs = 3000;
constexpr int k_logoMoveMs = 500;
constexpr float k_smallLogo = 0.8f;

} // namespace

void SplashScreen::onPrime()
{
    getApplication().sound().stopAllSounds();
    getApplication().setCursor(FCursor::createFromImage(m_arrowCursor));
    // The window has opened with no icon, which the desktop shows as a blank or generic one until it is given its own.
    service<FGraphModule>().setWindowIcon({m_windowIcon16, m_windowIcon32, m_windowIcon48, m_windowIcon64});
    m_logoGroup->setPivot({m_logoGroup->getWidth() / 2, m_logoGroup->getHeight() / 2});
    m_logoZoom->setContainerTarget(m_logoGroup);
    m_animator->attachTo(m_filmImage);
    showNotice();
}

void SplashScreen::showNotice()
{
    Application& application = getApplication();
    kickStartLoadingStep();
    gameLog.write("Disclaimer displayed time: {}", context().now() - application.startTime());
    // The kick-start step above is step 0 on a new splash, and the notice then takes step 0 itself, so the save is
    // verified twice. Both only read.
    application.loadStep(Application::k_loadModel);
    m_stepTimer->after(k_noticeMs, then(k_fadeNotice));
}

/// A loading step runs while the notice is read: the first on a new splash, the next at each showing after.
void SplashScreen::kickStartLoadingStep()
{
    if (m_kickStartStep > Application::k_loadCursors)
        return;
    const std::int64_t start = context().now();
    getApplication().loadStep(static_cast<Application::LoadStep>(m_kickStartStep));
    gameLog.write("KickStart Loading {}: {}ms", m_kickStartStep, context().now() - start);
    ++m_kickStartStep;
}

void SplashScreen::runStep(Step step)
{
    switch (step) {
    // The words are in the colour of the wall, so over the fading card they fade as its heading does. Faded as well,
    // they would be gone long before the card.
    case k_fadeNotice: return fadeOut({m_noticePanel}, {800, EasingCurve::k_easeIn}, k_firstFilm);
    case k_firstFilm: return startFirstAnimation();
    case k_awaitLogo: return m_stepTimer->after(700, then(k_logoIn));
    case k_logoIn: return moveLogo(true, k_holdLogo);
    case k_holdLogo: return m_stepTimer->after(2500, then(k_logoOut));
    case k_logoOut: return moveLogo(false, k_secondFilm);
    case k_secondFilm: m_logoGroup->setVisible(false); return playFilm(m_stageFilm, m_signatureMusic, k_holdFilm);
    case k_holdFilm: return m_stepTimer->after(100, then(k_fadeFilm));
    case k_fadeFilm: m_finalPicture->setVisible(true); return fadeOut({m_filmImage}, {1000}, k_finalPicture);
    case k_finalPicture: return showFinalPicture();
    case k_load: return runLoadingSteps();
    }
}

void SplashScreen::startFirstAnimation()
{
    m_noticeLabel->setVisible(false);
    playFilm(m_fanFilm, m_fanMusic, k_awaitLogo);
}

/// The title stands alone once the film has faded off it; it is given time to be drawn before the loading holds the
/// game up.
void SplashScreen::showFinalPicture()
{
    m_stepTimer->after(50, then(k_load));
}

FCallback SplashScreen::then(Step step)
{
    return queued([this, step] { runStep(step); });
}

void SplashScreen::playFilm(const FHandle<FVideoAsset>& film, const FHandle<FSample>& music, Step next)
{
    getApplication().sound().playMusic(music);
    m_animator->setSource(film);
    m_animator->setCompletionListener(then(next));
    m_animator->play();
    m_filmImage->setVisible(true);
}

void SplashScreen::fadeOut(std::vector<FWatched<FWidget>> widgets, const FTiming& timing, Step next)
{
    m_fade->setTargets(std::move(widgets));
    m_fade->setCompletionListener(then(next));
    m_fade->fade(255, 0, timing);
}

void SplashScreen::moveLogo(bool in, Step next)
{
    const FTiming timing{k_logoMoveMs, in ? EasingCurve::k_easeOut : EasingCurve::k_linear};
    m_logo->setAlpha(in ? 0 : 255);
    m_logoGroup->setVisible(true);
    m_logoFade->setCompletionListener(then(next));
    m_logoFade->fadeTo(in ? 255 : 0, timing);
    m_logoZoom->zoom(in ? k_smallLogo : 1, in ? 1 : k_smallLogo, timing);
}

void SplashScreen::runLoadingSteps()
{
    for (int step = Application::k_loadProducts; step <= Application::k_loadHub; ++step)
        getApplication().loadStep(static_cast<Application::LoadStep>(step));
    m_loadingPending = true;
}

void SplashScreen::onUpdate(int /*elapsedMs*/)
{
    Application& application = getApplication();
    if (!m_loadingPending || application.flags().loadingBusy)
        return;
    m_loadingPending = false;
    application.loadStep(Application::k_loadSounds);
    application.loadStep(Application::k_loadCursors);
}
