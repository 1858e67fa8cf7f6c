#include "robot/Robot.h"

#include "framework/core/FProcessModule.h"
#include "framework/core/FString.h"
#include "framework/ui/Widgets.h"
#include "framework/ui/screen/FScreen.h"
#include "game/model/Money.h"
#include "game/screen/PricingGameScreen.h"
#include "platform/Desktop.h"
#include "robot/Inspection.h"
#include "robot/MixRecorder.h"

#include <fmt/format.h>
#include <malloc.h>

#include <array>
#include <filesystem>

namespace {

constexpr int k_patienceMs = 120'000;
/// Between two looks at the screen.
constexpr int k_glanceFrames = 6;
/// A picture is taken once a change has lasted this long, and no two closer together.
constexpr int k_settledMs = 500;
/// Animations change no text.
constexpr int k_longestWithoutShotMs = 3000;
constexpr int k_monkeyOdds = 12;

/// Visible, and inside containers that are all visible.
bool isShown(const FWidget& widget)
{
    for (const FWidget* around = &widget; around; around = around->getParent())
        if (!around->isVisible())
            return false;
    return true;
}

std::vector<int> wealthOf(const ProfileList& players)
{
    std::vector<int> wealth;
    for (const auto& player : players)
        wealth.push_back(player->lifetimeWinnings());
    return wealth;
}

/// Money comes through results, but for the wheel's thousands and what a pricing game paid at once to the one who
/// plays it. Each contestant is paid for his own results, and for nobody else's.
void checkPayment(ScreenId screen, const ProfileList& players, std::span<const int> wealthBefore,
                  const FHandle<Profile>& paidOne, int paidAtOnce, std::span<const GameResult> results)
{
    for (std::size_t seat = 0; seat < players.size(); ++seat) {
        const int wealth = players[seat]->lifetimeWinnings();
        const int paid = wealth - wealthBefore[seat];
        int worth = players[seat] == paidOne ? paidAtOnce : 0;
        for (const GameResult& result : results)
            worth += result.player == players[seat] ? result.total() : 0;
        // A long history's winnings stop at the greatest amount, and then whatever more the wheel paid stops there too.
        const int due = addMoney(wealthBefore[seat], worth) - wealthBefore[seat];
        const int extra = paid - due;
        const bool isWheelBonus = extra > 0 && (extra % 1000 == 0 || wealth == k_greatestAmount);
        const bool isRight = extra == 0 || (screen == k_screenGrandDial && isWheelBonus);
        if (!isRight)
            FDebug::Failure().raise("Screen {} paid {} ${} for results worth ${}", static_cast<int>(screen),
                                    FString::toUtf8(players[seat]->getName()), paid, worth);
    }
}

/// As the game does, the robot takes the archives that lie beside it. A program that has none beside it, as the
/// benchmark in its own folder, takes those of the build.
std::string archiveFolder()
{
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    return std::filesystem::exists(folder / "VLVOOnline.zip") ? folder.string() : std::string();
}

} // namespace

Robot::Robot(RobotOptions options, GameRun::MakeDevice makeDevice)
    : m_options(std::move(options)),
      m_game({.fromTheStart = m_options.goal != Goal::k_screen,
              .language = m_options.language,
              .seed = m_options.seed,
              .home = m_options.home,
              .archives = archiveFolder(),
              .pictures = !m_options.shots.empty(),
              .makeDevice = std::move(makeDevice),
              .makeSound = m_options.mix.empty()
                               ? GameRun::MakeSound()
                               : [this] {
                                     auto recorder = std::make_unique<MixRecorder>(m_options.mix);
                                     m_mix = recorder.get();
                                     return recorder;
                                 },
              .quiet = !m_options.log,
              .threading = m_options.threads ? Threading::k_threads : Threading::k_stepped}),
      m_random(~m_options.seed)
{
    if (!m_options.shots.empty())
        std::filesystem::create_directories(m_options.shots);
}

void Robot::play()
{
    VLVOOnlineUserInterface& application = m_game.application();
    for (int run = 1; run <= m_options.repeat; ++run) {
        // Each run is told of alone: its screens and results are its own.
        m_finished = false;
        m_screens.clear();
        m_results.clear();
        if (m_options.goal == Goal::k_screen)
            m_game.run([&] { application.showScreen(m_game.model().startMiniGame(m_options.screen)); });
        while (!m_finished) {
            const bool isUp = m_game.runUntil(
                [&] { return application.currentScreen() && application.isInputEnabled(); }, k_patienceMs);
            FDebug::check(isUp, "No screen came up");
            visit(static_cast<ScreenId>(*application.currentScreenId()), *application.currentScreen());
        }
        if (m_options.repeat > 1)
            fmt::print(stderr, "Run {} of {}: {}\n", run, m_options.repeat, holdings());
    }
    m_succeeded = true;
}

std::string Robot::holdings() const
{
    const auto entries = [](const char* folder) {
        std::error_code failure;
        const auto listing = std::filesystem::directory_iterator(folder, failure);
        return failure ? 0 : std::distance(std::filesystem::begin(listing), std::filesystem::end(listing));
    };
    const std::int64_t videoMemory = context().platform().drawingDevice->videoMemoryInUse();
    const struct mallinfo2 heap = mallinfo2();
    return fmt::format("{} kB in the heap, {} files open, {} threads, {} kB of textures and meshes",
                       (heap.uordblks + heap.hblkhd) / 1024, entries("/proc/self/fd"), entries("/proc/self/task"),
                       videoMemory / 1024);
}

void Robot::visit(ScreenId id, FScreen& screen)
{
    if (id != k_screenLoading)
        m_screens.push_back(id);
    m_screenLife = screen.lifeWatch();
    m_wantsToWin = m_options.skill == Skill::k_monkey ? m_random.random(0, 1) : m_options.skill == Skill::k_perfect;
    m_seen.clear();
    m_visitedGame = dynamic_cast<const PricingGameScreen*>(&screen);
    m_paidAtOnce = 0;
    m_lastProgress = m_lastChange = m_lastShot = context().now();

    const std::unique_ptr<Player> player = makePlayer(id, *this, screen);
    m_player = player.get();
    m_progress = 0;
    m_unreached.clear();
    const ProfileList contestants = m_game.model().show().contestants;
    const std::vector<int> wealthBefore = wealthOf(contestants);
    const FHandle<Profile> paidOne = m_game.model().show().activePlayer;
    const std::size_t resultsBefore = m_results.size();
    try {
        while (!m_finished) {
            player->play();
            if (m_options.skill == Skill::k_monkey && m_random.random(1, k_monkeyOdds) == 1)
                monkeyAround(*player);
            wait(k_glanceFrames * ApplicationDriver::k_frameMs);
        }
    } catch (const VisitEnded&) { // NOLINT(bugprone-empty-catch)
        // The screen has gone, or the goal is reached.
    }
    m_player = nullptr;
    checkPayment(id, contestants, wealthBefore, paidOne, m_paidAtOnce, std::span(m_results).subspan(resultsBefore));
}

void Robot::watch()
{
    VLVOOnlineUserInterface& application = m_game.application();
    const bool isLeaving = !m_screenLife.isAlive() || !application.isInputEnabled();
    // A round that is played alone is over when it makes for the hub, or for another round: the call-down, say,
    // leads into a show that goes on from round to round.
    if (service<FProcessModule>().isQuitting() ||
        (m_options.goal == Goal::k_screen && m_game.model().currentScreen() != m_options.screen))
        finish();
    // Read before leaving too, so that a payment in the game's last moments is counted.
    if (m_visitedGame && m_screenLife.isAlive())
        m_paidAtOnce = m_visitedGame->paidAtOnce();
    if (isLeaving || m_finished)
        throw VisitEnded();

    const std::int64_t now = context().now();
    // A box holds a player up until it is read, and tells of something that went wrong; the robot cannot see it.
    if (const auto& boxes = dynamic_cast<platform::HeadlessDesktop&>(context().desktop()).errors; !boxes.empty())
        FDebug::Failure().raise("The game put up a box: {}", boxes.front());
    Inspection found = Inspection::of(*application.currentScreen());
    if (!found.faults.empty())
        FDebug::Failure().raiseText(found.faults.front());
    if (found.signature != m_signature)
        m_lastChange = now;
    m_signature = std::move(found.signature);
    if (m_seen.insert(m_signature).second)
        m_lastProgress = now;
    if (m_onLook)
        m_onLook();
    if (const int progress = m_player ? m_player->progress() : 0; std::exchange(m_progress, progress) != progress)
        m_lastProgress = now;
    if (now - m_lastProgress >= k_patienceMs)
        FDebug::Failure().raise("Nothing new has happened for two minutes{}",
                                m_unreached.empty() ? "" : "; " + m_unreached);

    const bool hasSettled = m_lastChange >= m_lastShot && now - m_lastChange >= k_settledMs;
    const bool isOverdue = now - m_lastShot >= k_longestWithoutShotMs && now - m_lastChange >= k_settledMs &&
                           now - m_lastProgress < 4 * k_longestWithoutShotMs;
    if (hasSettled || isOverdue)
        shoot();
}

void Robot::monkeyAround(const Player& player)
{
    const auto anywhere = [this] {
        return FPoint{m_random.random(0, k_screenSize.width - 1), m_random.random(0, k_screenSize.height - 1)};
    };
    const FPoint position = anywhere();
    if (const FWidget* widget = m_game.widgetAt(position); widget && player.isOffLimits(*widget))
        return;
    switch (m_random.random(0, 7)) {
    case 0: return drag(position, anywhere(), m_random.random(1, 10));
    case 1: return pressAnyKey(position);
    case 2: return act([&] { m_game.click(position, PointerButton::k_right); });
    case 3:
        act([&] { m_game.send({platform::WindowEvent::k_minimized}); });
        return act([&] { m_game.send({platform::WindowEvent::k_restored}); });
    default: return click(position);
    }
}

/// A key that nothing but a text field has a use for, pressed, held or let go of, and chosen by where the pointer was
/// to go, so that the draws of every other choice stay as they were. Where a field takes the keys, it is Escape.
void Robot::pressAnyKey(FPoint position)
{
    constexpr std::array<KeyCode, 12> k_keys = {k_keyEscape, k_keyEnter,    ' ',         'q',
                                                k_keyTab,    k_keyShiftTab, k_keyLeft,   k_keyDown,
                                                k_keyF1,     k_keyF12,      k_keyDelete, k_keyBackspace};
    const FScreen* screen = m_game.application().currentScreen();
    const FWidget* focus = screen ? screen->getFocus() : nullptr;
    if (!screen || (focus && focus != screen && focus->isShownWithin(*screen)))
        return pressKey(k_keyEscape);
    const KeyCode key = k_keys.at(static_cast<std::size_t>(position.x) % k_keys.size());
    using platform::WindowEvent;
    constexpr std::array k_alone = {WindowEvent::k_keyPress, WindowEvent::k_keyRepeat, WindowEvent::k_keyRelease};
    if (const auto kind = static_cast<std::size_t>(position.y) % (k_alone.size() + 1); kind < k_alone.size())
        return act([&] { m_game.send({.kind = k_alone.at(kind), .key = key}); });
    pressKey(key);
}

template <class Action>
void Robot::act(Action action)
{
    action();
    watch();
}

/// A player aims at the middle of what she means to click, so that is where it must answer.
FPoint Robot::middleOf(const FWidget& widget) const
{
    return widget.mapToScreen(widget.getRect().center());
}

bool Robot::canClick(const FWidget& widget) const
{
    const auto* button = dynamic_cast<const FButton*>(&widget);
    const FWidget* met = m_game.widgetAt(middleOf(widget));
    return (!button || button->isEnabled()) && widget.isVisible() && met && met->isWithin(widget);
}

bool Robot::click(const FWidget& widget)
{
    if (!canClick(widget)) {
        if (const FWidget* met = m_game.widgetAt(middleOf(widget)); isShown(widget) && met && !met->isWithin(widget))
            m_unreached = fmt::format("{} could not be reached: {} stands over it", ApplicationDriver::nameOf(widget),
                                      ApplicationDriver::nameOf(*met));
        return false;
    }
    m_unreached.clear();
    click(middleOf(widget));
    return true;
}

void Robot::click(FPoint position, const FWidget& meant)
{
    // As the screen hands the press down: to the innermost widget there.
    const FWidget* met = m_game.widgetAt(position);
    if (!met || !met->isWithin(meant))
        FDebug::Failure().raise("A click at {}, {} meant for {} would reach {}", position.x, position.y,
                                ApplicationDriver::nameOf(meant), met ? ApplicationDriver::nameOf(*met) : "nothing");
    click(position);
}

void Robot::click(FPoint position)
{
    press(position);
    release(position);
}

void Robot::press(FPoint position)
{
    if (context().now() - m_lastShot >= k_settledMs)
        shoot();
    act([&] { m_game.press(position); });
}

void Robot::movePointer(FPoint position)
{
    act([&] { m_game.movePointer(position); });
}

void Robot::release(FPoint position)
{
    act([&] { m_game.release(position); });
}

void Robot::drag(FPoint from, FPoint to, int frames)
{
    act([&] { m_game.drag(from, to, frames); });
}

void Robot::pressKey(KeyCode key)
{
    act([&] { m_game.pressKey(key); });
}

void Robot::type(std::wstring_view text)
{
    act([&] { m_game.type(text); });
}

void Robot::wait(int milliseconds)
{
    // No further than the end of the visit: a round that is played alone has no use for the screen after it.
    act([&] { m_game.runUntil([&] { return !m_game.application().isInputEnabled(); }, milliseconds); });
}

void Robot::shoot()
{
    m_lastShot = context().now() + 1;
    if (!m_options.shots.empty() && !m_screens.empty())
        m_game.screenshot(
            fmt::format("{}/{:04}-screen{:02}.png", m_options.shots, ++m_shots, static_cast<int>(m_screens.back())));
}

int Robot::visitsTo(ScreenId screen) const
{
    return static_cast<int>(std::ranges::count(m_screens, screen));
}

std::string Robot::reportOfNoRun()
{
    return R"({"finished":false,"screens":[],"results":[],"winnings":0,"strikes":0,"takings":[]})";
}

std::string Robot::report() const
{
    std::vector<std::string> results;
    results.reserve(m_results.size());
    for (const GameResult& result : m_results)
        results.push_back(fmt::format(R"({{"type":{},"value":{},"won":{},"total":{}}})",
                                      static_cast<int>(result.gameType), static_cast<int>(result.grade), result.won,
                                      result.total()));
    // What each person of the last show took home, in seat order.
    std::vector<int> takings;
    for (const auto& contestant : m_game.model().show().contestants)
        if (contestant->isHuman())
            takings.push_back(contestant->showWinnings());
    const Profile& player = *m_game.model().humanPlayer();
    const std::string mix =
        m_mix ? fmt::format(R"(,"mix":{{"peak":{},"clipped":{}}})", m_mix->peak(), m_mix->clippedSamples()) : "";
    return fmt::format(R"({{"finished":{},"screens":[{}],"results":[{}],"winnings":{},"strikes":{},"takings":[{}]{}}})",
                       m_succeeded, fmt::join(std::vector<int>(m_screens.begin(), m_screens.end()), ","),
                       fmt::join(results, ","), player.seasonWinnings(), player.strikes(), fmt::join(takings, ","),
                       mix);
}

std::string Robot::whereabouts() const
{
    return fmt::format("On screen {}, {} s into the run, showing:\n{}",
                       m_game.application().currentScreenId().value_or(-1), context().now() / 1000, m_signature);
}
