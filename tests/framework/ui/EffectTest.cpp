#include "UiTest.h"

#include <cmath>
#include <limits>

using testing::ElementsAre;

namespace {

/// A container that is on no screen, so that all acts at once.
class EffectTest : public testing::Test {
protected:
    void step(int ms, int times = 1)
    {
        for (int done = 0; done < times; ++done)
            m_stage.update(m_renderer, ms);
    }

    template <class Effect, class... Args>
    FHandle<Effect> make(Args&&... args)
    {
        auto effect = m_stage.makeEffect<Effect>(std::forward<Args>(args)...);
        effect->addCompletionListener([this] { ++m_finishes; });
        return effect;
    }

    /// The number of steps of that length until an effect next finishes; 0 if none does.
    int stepsToFinish(int ms)
    {
        const int before = m_finishes;
        for (int steps = 1; steps <= 2000; ++steps) {
            step(ms);
            if (m_finishes != before)
                return steps;
        }
        return 0;
    }

    FRenderer m_renderer;
    FWidgetContainer m_stage;
    FHandle<FRectangle> m_widget = m_stage.makeChild<FRectangle>(FRect{0, 0, 100, 100}, k_white);
    FHandle<FWidgetContainer> m_box = m_stage.makeChild<FWidgetContainer>();
    int m_finishes = 0;
};

TEST(Easing, HasItsKnownValues)
{
    EXPECT_NEAR(ease(EasingCurve::k_easeOut, 0.5), 0.6927, 0.00005);
    EXPECT_NEAR(ease(EasingCurve::k_easeIn, 0.5), 0.2663, 0.00005);
    EXPECT_EQ(ease(EasingCurve::k_easeOut, 0.0054), 0);
    EXPECT_GT(ease(EasingCurve::k_easeOut, 0.0055), 0);
    EXPECT_EQ(ease(EasingCurve::k_easeIn, 0.0526), 0);
    EXPECT_GT(ease(EasingCurve::k_easeIn, 0.0528), 0);
    EXPECT_LT(ease(EasingCurve::k_easeOut, 0.999), 1);
    EXPECT_EQ(ease(EasingCurve::k_easeOut, 0.9995), 1);
    EXPECT_EQ(ease(EasingCurve::k_easeIn, 0.9999), 1);

    // The curves' constants are those of single precision, so a value between ends is exactly this.
    const auto out = [](double t) {
        return 1.2389999628067017 - 1.5 * std::pow(2.2, -2.0999999046325684 * (t + 0.10999999940395355));
    };
    const auto in = [](double t) {
        return 0.4000000059604645 * std::pow(2.2, 2.4000000953674316 * (t - 0.4189999997615814)) - 0.20000000298023224;
    };
    for (const double t : {0.25, 0.5, 0.75}) {
        EXPECT_EQ(ease(EasingCurve::k_easeOut, t), out(t)) << t;
        EXPECT_EQ(ease(EasingCurve::k_easeIn, t), in(t)) << t;
    }
}

TEST_F(EffectTest, ATimerFiresOnceForEachPeriod)
{
    const auto timer = make<FTimer>();
    timer->setPeriod(1000);
    EXPECT_EQ(stepsToFinish(16), 63);
    timer->start();
    EXPECT_EQ(stepsToFinish(16), 0);
    timer->rewind();
    timer->setSpeed(2);
    EXPECT_EQ(stepsToFinish(16), 32);
    timer->setPeriod(0);
    step(0);
    EXPECT_EQ(stepsToFinish(16), 1);

    // A reset leaves no time but keeps the new period for the next round.
    timer->setSpeed(1);
    timer->setPeriod(1000);
    timer->reset(100);
    EXPECT_EQ(stepsToFinish(16), 1);
    timer->rewind();
    timer->start();
    EXPECT_EQ(stepsToFinish(16), 7);
}

// Sped past all counting, a move and a timer end at their first step, the move on its target; at a speed that is no
// number no time passes, and neither ends nor moves.
TEST_F(EffectTest, AnEndlessSpeedEndsAnEffectAtItsFirstStepAndOneOfNoNumberStandsStill)
{
    constexpr float k_infinity = std::numeric_limits<float>::infinity();
    for (const float speed : {3e8f, k_infinity, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(speed);
        const bool ends = !std::isnan(speed);
        m_widget->setPosition({0, 0});
        const auto move = make<FMoveEffect>(m_widget);
        move->setSpeed(speed);
        move->moveTo({100, 50}, {100});
        const auto timer = make<FTimer>();
        timer->setSpeed(speed);
        timer->setPeriod(1000);
        step(16);
        EXPECT_EQ(m_finishes, ends ? 2 : 0);
        EXPECT_EQ(m_widget->getPosition(), (ends ? FPoint{100, 50} : FPoint{0, 0}));
        EXPECT_EQ(move->isRunning() || timer->isRunning(), !ends);
        m_stage.untrackChild(move);
        m_stage.untrackChild(timer);
        m_finishes = 0;
    }
}

TEST_F(EffectTest, ListenersMayChangeListenersAndTheTrackedSet)
{
    std::vector<std::string> heard;
    const auto first = m_stage.makeEffect<FTimer>();
    FWeakHandle<FTimer> second = m_stage.makeEffect<FTimer>();
    const FCallback removed = [&] { heard.push_back("removed"); };
    const FCallback added = [&] { heard.push_back("added"); };
    const FCallback meddler = [&] {
        heard.push_back("meddler");
        first->removeCompletionListener(removed);
        first->addCompletionListener(added);
        m_stage.untrackChild(first);
        m_stage.untrackChild(second.lock());
        m_stage.makeEffect<FTimer>()->after(0, [&] { heard.push_back("new"); });
    };
    for (const FCallback& listener : {meddler, meddler, removed})
        first->addCompletionListener(listener);
    first->setPeriod(0);
    second.lock()->after(0, [&] { heard.push_back("second"); });
    // Held by nothing but its container, it lets go of itself while it runs.
    FWeakHandle<FTimer> third = m_stage.makeEffect<FTimer>();
    third.lock()->after(0, [&] {
        m_stage.untrackChild(third.lock());
        heard.push_back("third");
    });

    step(16, 2);
    EXPECT_THAT(heard, ElementsAre("meddler", "third", "new"));
    EXPECT_TRUE(second.expired());
    EXPECT_TRUE(third.expired());
}

TEST_F(EffectTest, AMoveFollowsItsCurveAndEndsExactly)
{
    const auto move = make<FMoveEffect>(m_widget);
    move->moveTo({100, 50}, {100});
    step(16);
    EXPECT_EQ(m_widget->getRect(), (FRect{16, 8, 116, 108}));
    move->stop();
    step(16);
    move->start();
    EXPECT_EQ(stepsToFinish(16), 6);
    EXPECT_EQ(m_widget->getPosition(), (FPoint{100, 50}));

    move->moveTo({200, 50}, {.ms = 100, .easing = EasingCurve::k_easeOut, .delayMs = 30});
    step(20);
    EXPECT_EQ(m_widget->getLeft(), 100);
    step(60);
    EXPECT_EQ(m_widget->getLeft(), 169);

    // Linear, it reckons in whole numbers: a third of the way from 10 down to 0 is 7.
    m_widget->setPosition({10, 0});
    move->moveTo({0, 0}, {3});
    step(1);
    EXPECT_EQ(m_widget->getLeft(), 7);
}

TEST_F(EffectTest, AnEffectSetUpAgainByItsOwnListenerRunsAgainFromItsEnd)
{
    const auto move = make<FMoveEffect>(m_widget);
    move->addCompletionListener([&] {
        if (m_finishes < 3)
            move->moveTo(m_finishes % 2 == 1 ? FPoint{0, 0} : FPoint{100, 0}, {32});
    });
    move->moveTo({100, 0}, {32});
    std::vector<int> lefts;
    for (int frame = 0; frame < 7; ++frame) {
        step(16);
        lefts.push_back(m_widget->getLeft());
    }
    EXPECT_THAT(lefts, ElementsAre(50, 100, 50, 0, 50, 100, 100));
    EXPECT_EQ(m_finishes, 3);

    // With nothing to run, a group ends at its first step.
    const auto group = make<FEffectGroup>();
    group->start();
    EXPECT_EQ(stepsToFinish(16), 1);
}

TEST_F(EffectTest, FinishingAnEffectThatIsNotRunningStillEndsItAndTellsItsListeners)
{
    const auto move = make<FMoveEffect>(m_widget);
    move->moveTo({40, 30}, {.ms = 1000, .start = FStart::k_later});
    step(100);
    EXPECT_EQ(m_widget->getPosition(), (FPoint{0, 0}));
    move->finish();
    EXPECT_EQ(m_widget->getPosition(), (FPoint{40, 30}));
    EXPECT_FALSE(move->isRunning());
    EXPECT_EQ(m_finishes, 1);
    move->finish();
    EXPECT_EQ(m_finishes, 2) << "each time it is finished";
}

TEST_F(EffectTest, AnEffectWhoseTargetHasGoneStillFinishes)
{
    const auto move = make<FMoveEffect>(m_widget);
    move->moveTo({100, 50}, {100});
    m_stage.removeChild(std::exchange(m_widget, nullptr));
    EXPECT_EQ(stepsToFinish(50), 2);
}

TEST_F(EffectTest, RectScrollRotateAndMorphAreHalfwayAtHalfTime)
{
    FWidgetContainer from;
    FWidgetContainer to;
    from.setScale({2, 3});
    to.setPivot({10, 20});
    to.setContentOffset({-40, 8});
    to.setRotation(90);
    to.setViewDepth(4);
    const auto morphed = m_stage.makeChild<FWidgetContainer>();
    make<FTransformEffect>(morphed)->morph(from, to, {100});
    EXPECT_EQ(morphed->getOwnScale().x, 2);
    make<FRectEffect>(m_widget)->animateRect({100, 100, 120, 140}, {100});
    make<FScrollEffect>(m_box)->scrollTo({-50, 10}, {100});
    make<FRotateEffect>(m_box)->rotateTo(30, {100, EasingCurve::k_easeIn});
    const auto scaled = m_stage.makeChild<FWidgetContainer>();
    make<FScaleEffect>(scaled)->scale(1, 3, {100});

    step(50);
    EXPECT_EQ(m_widget->getRect(), (FRect{50, 50, 110, 120}));
    EXPECT_EQ(m_box->getContentOffset(), (FPoint{-25, 5}));
    EXPECT_EQ(m_box->getRotation(), 15);
    EXPECT_EQ(morphed->getPivot(), (FPoint{5, 10}));
    EXPECT_EQ(morphed->getContentOffset(), (FPoint{-20, 4}));
    EXPECT_EQ(morphed->getOwnScale(), (FPointF{1.5f, 2}));
    EXPECT_EQ(std::tuple(morphed->getRotation(), morphed->getViewDepth()), std::tuple(45.f, 2.f));
    EXPECT_EQ(scaled->getScale(), (FPointF{2, 2}));
    step(50);
    EXPECT_EQ(scaled->getScale(), (FPointF{3, 3}));
    EXPECT_EQ(m_widget->getRect(), (FRect{100, 100, 120, 140}));
    EXPECT_EQ(m_box->getContentOffset(), (FPoint{-50, 10}));
    EXPECT_EQ(m_finishes, 5);
}

TEST_F(EffectTest, AMorphFollowsItsKeysWhereverTheyAreAtEachStep)
{
    FWidgetContainer from;
    FWidgetContainer to;
    to.setContentOffset({100, 0});
    to.setScale(3);
    const auto morphed = m_stage.makeChild<FWidgetContainer>();
    make<FTransformEffect>(morphed)->morph(from, to, {100});
    step(50);
    EXPECT_EQ(morphed->getContentOffset(), (FPoint{50, 0}));

    // Both keys move on; the next step goes a quarter of the way from where the one is to where the other is now.
    from.setContentOffset({-100, 40});
    to.setContentOffset({200, 0});
    to.setScale(5);
    step(25);
    EXPECT_EQ(morphed->getContentOffset(), (FPoint{125, 10}));
    EXPECT_EQ(morphed->getOwnScale(), (FPointF{4, 4}));
    step(25);
    EXPECT_EQ(morphed->getContentOffset(), (FPoint{200, 0}));
    EXPECT_EQ(m_finishes, 1);
}

TEST_F(EffectTest, AZoomWorksFromTheBaseSizeAndChainsFromTheLastEnd)
{
    m_widget->setRect({0, 0, 101, 51});
    const auto zoom = make<FZoomEffect>(m_widget);
    zoom->zoomTo(0.5f, {});
    EXPECT_EQ(m_finishes, 1);
    EXPECT_EQ(m_widget->getRect(), (FRect{25, 13, 75, 38}));
    zoom->zoomTo(1, {});
    EXPECT_EQ(m_widget->getRect(), (FRect{0, 0, 101, 51}));
    // A new target starts again from 1, at the size that it has then.
    zoom->zoomTo(0.5f, {});
    zoom->setTarget(m_widget);
    zoom->zoomTo(2, {100});
    step(50);
    EXPECT_EQ(m_widget->getRect(), (FRect{13, 7, 88, 44}));

    zoom->setContainerTarget(m_box);
    zoom->zoomTo(3, {100});
    zoom->zoomTo(5, {100});
    step(50);
    EXPECT_EQ(m_box->getScale().x, 4);
    // Only started again, a zoom that has ended plays once more from where it began.
    step(50);
    zoom->start();
    step(50);
    EXPECT_EQ(m_box->getScale().x, 4);
}

TEST_F(EffectTest, AFadeOfAListIgnoresItsEasingAndGoesOnWithoutItsFirst)
{
    const auto fade = make<FFadeEffect>(m_widget);
    fade->fade(0, 200, {100, EasingCurve::k_easeOut});
    step(50);
    EXPECT_EQ(m_widget->getAlpha(), 138);

    fade->setTargets({m_box, m_widget});
    fade->fadeTo(55, {100, EasingCurve::k_easeOut});
    step(50);
    EXPECT_EQ(m_box->getAlpha(), 155);
    EXPECT_EQ(m_widget->getAlpha(), 155);

    // The first of the list gone, the rest fade on to the end.
    m_stage.removeChild(std::exchange(m_box, nullptr));
    step(25);
    EXPECT_EQ(m_widget->getAlpha(), 105);
    step(25);
    EXPECT_EQ(m_widget->getAlpha(), 55);
    EXPECT_EQ(m_finishes, 1);

    // A fade to an alpha sets out from the alpha that its widget has.
    const auto dim = m_stage.makeChild<FRectangle>(FRect{}, k_white);
    dim->setAlpha(100);
    make<FFadeEffect>(dim)->fadeTo(200, {100});
    step(50);
    EXPECT_EQ(dim->getAlpha(), 150);

    // Held back, a fade takes its first alpha on the step that ends its delay.
    fade->fade(0, 255, {.ms = 100, .delayMs = 32});
    step(16);
    EXPECT_EQ(m_widget->getAlpha(), 55);
    step(16);
    EXPECT_EQ(m_widget->getAlpha(), 0);
}

TEST_F(EffectTest, PulsesAndFlashesSwingAndSettle)
{
    const auto pulse = make<FPulseEffect>(m_widget);
    const auto flash = make<FFlashEffect>(m_widget);
    m_widget->setVisible(false);
    pulse->pulse(10, {.periodMs = 1000, .durationMs = 1250});
    flash->flash(64, {.periodMs = 1000});

    step(250);
    EXPECT_EQ(m_widget->getRect(), FRect::around({50, 50}, {109, 109}));
    EXPECT_TRUE(m_widget->isVisible());
    step(250);
    EXPECT_EQ(m_widget->getAlpha(), 63);
    step(250);
    EXPECT_EQ(m_widget->getWidth(), 90);
    step(500);
    flash->finish();
    EXPECT_EQ(m_widget->getRect(), (FRect{0, 0, 100, 100}));
    EXPECT_EQ(m_widget->getAlpha(), 255);

    pulse->pulse(10, {.periodMs = 0});
    flash->flash(0, {.periodMs = 0});
    step(250);
    EXPECT_EQ(m_widget->getWidth(), 100);
    EXPECT_EQ(m_widget->getAlpha(), 255);
    flash->flash(0, {.periodMs = 500});
    step(250);
    EXPECT_EQ(m_widget->getAlpha(), 0);
    // A flash starts from opaque at once, before its first step.
    flash->flash(64, {.periodMs = 1000});
    EXPECT_EQ(m_widget->getAlpha(), 255);
}

TEST_F(EffectTest, AGroupStepsEachMemberOnceAFrameAndFinishesThemAgain)
{
    const auto tracked = make<FMoveEffect>(m_widget);
    FTimer untracked;
    int groupFinishes = 0;
    const auto group = m_box->makeEffect<FEffectGroup>();
    group->setCompletionListener([&] { ++groupFinishes; });
    for (FEffect* member : std::array<FEffect*, 3>{tracked.get(), &untracked, &untracked})
        group->addEffect(member);
    tracked->moveTo({100, 0}, {.ms = 100, .start = FStart::k_later});
    untracked.setPeriod(200, FStart::k_later);

    group->start();
    step(50);
    EXPECT_EQ(m_widget->getLeft(), 50);
    step(50, 3);
    EXPECT_EQ(std::pair(m_finishes, groupFinishes), std::pair(1, 0));
    step(50);
    EXPECT_EQ(std::pair(m_finishes, groupFinishes), std::pair(2, 1));
}

TEST_F(EffectTest, AClearedGroupLetsItsMembersRunOnAndKeepsItsListenerForTheNext)
{
    const auto move = make<FMoveEffect>(m_widget);
    const auto timer = make<FTimer>();
    int groupFinishes = 0;
    const auto group = m_box->makeEffect<FEffectGroup>();
    group->setCompletionListener([&] { ++groupFinishes; });
    group->clear();
    EXPECT_FALSE(group->isRunning()) << "an empty group is left as it was";

    group->addEffect(move.get());
    move->moveTo({100, 0}, {.ms = 100, .start = FStart::k_later});
    group->start();
    step(50);
    group->clear();
    EXPECT_TRUE(group->isRunning());
    EXPECT_TRUE(move->isRunning());
    // No longer a member, the move is not stopped with the group.
    group->stop();
    step(50);
    EXPECT_EQ(m_widget->getLeft(), 100);
    EXPECT_EQ(std::pair(m_finishes, groupFinishes), std::pair(1, 0));

    group->addEffect(timer.get());
    timer->setPeriod(100, FStart::k_later);
    group->start();
    step(100);
    EXPECT_EQ(m_widget->getLeft(), 100) << "the move that was cleared is not started again";
    step(16);
    // Finishing, the group finishes the timer once more, and not the move.
    EXPECT_EQ(std::pair(m_finishes, groupFinishes), std::pair(3, 1));
}

TEST_F(EffectTest, AGroupOrAnAnimationLetGoOfByTheListenerThatItIsTellingStopsThere)
{
    // Nothing but `held` keeps these alive, for a group does not hold its members.
    FHandle<FEffect> held;
    FTimer member;
    int told = 0;
    const auto heldGroup = [&]() -> FEffectGroup& {
        const auto group = makeHandle<FEffectGroup>();
        group->addCompletionListener([this] { ++m_finishes; });
        held = group;
        return *group;
    };
    const std::pair<std::string, std::function<void()>> cases[] = {
        {"a group that its owner finishes",
         [&] {
             heldGroup().addEffect(&member);
             member.setCompletionListener([&] { held.reset(); });
             held->finish();
         }},
        {"a group in a group, as it finishes its members again",
         [&] {
             const auto outer = m_stage.makeEffect<FEffectGroup>();
             FEffectGroup& inner = heldGroup();
             outer->addEffect(inner);
             inner.addEffect(&member);
             // Told first as it ends, and then as the group finishes it again.
             member.setCompletionListener([&] {
                 if (++told == 2)
                     held.reset();
             });
             member.setPeriod(10, FStart::k_later);
             outer->start();
             step(16, 2);
         }},
        {"an animation in a group, at one of its frames",
         [&] {
             auto animation = makeHandle<FFrameAnimation>();
             animation->play({.first = 0, .last = 9, .ms = 100, .start = FStart::k_later});
             animation->addFrameListener(2, [&] { held.reset(); });
             animation->addFrameListener(3, [this] { ++m_finishes; });
             const auto group = m_stage.makeEffect<FEffectGroup>();
             group->addEffect(animation);
             held = std::move(animation);
             group->start();
             step(50);
         }},
    };
    for (const auto& [name, run] : cases) {
        told = m_finishes = 0;
        run();
        EXPECT_EQ(held, nullptr) << name;
        EXPECT_EQ(m_finishes, 0) << name << ": what has gone tells no more";
    }
}

TEST_F(EffectTest, APopOvershootsSettlesAndHolds)
{
    const auto pop = make<FPopEffect>(m_widget);
    int widthAtSettling = 0;
    pop->setSettleListener([&] { widthAtSettling = m_widget->getWidth(); });
    for (int round = 0; round < 2; ++round) {
        pop->snapTo(2);
        EXPECT_EQ(m_widget->getWidth(), 200);
        m_widget->setVisible(false);
        pop->start();
        EXPECT_TRUE(m_widget->isVisible());
        EXPECT_EQ(stepsToFinish(10), 115);
        EXPECT_EQ(widthAtSettling, 120);
        EXPECT_EQ(m_widget->getRect(), FRect::around({50, 50}, {110, 110}));
    }
    // Half way through settling, the slow start has taken it only a quarter of the way down.
    pop->snapTo(2);
    pop->start();
    step(10, 55);
    EXPECT_EQ(m_widget->getWidth(), 117);
    pop->start();
    pop->cancel();
    EXPECT_EQ(stepsToFinish(10), 0);
}

TEST_F(EffectTest, AZoomSequenceSwellsAndSinks)
{
    const auto bump = make<FZoomSequenceEffect>(m_box);
    bump->setFactors(1, 1.04f);
    m_box->setVisible(false);
    bump->start();
    EXPECT_TRUE(m_box->isVisible());
    // Two thirds of the way through its 150 ms, the quick start has it 82 % of the way up.
    step(50, 2);
    EXPECT_NEAR(m_box->getScale().x, 1.0330, 0.0001);
    step(50);
    EXPECT_EQ(m_box->getScale().x, 1.04f);
    // A third of the way back, the slow start has it only 14 % of the way down.
    step(50);
    EXPECT_NEAR(m_box->getScale().x, 1.0344, 0.0001);
    EXPECT_EQ(stepsToFinish(50), 2);
    EXPECT_EQ(m_box->getScale().x, 1);
}

class AnimationTest : public EffectTest {
protected:
    AnimationTest()
    {
        m_context.startModules();
        m_frames = ScreenBank(k_stockBank).asset<FVideoAsset>(k_countdownId);
    }
    /// The frames differ in their red.
    int frameShown() const { return m_image.getImage()->getPixel(0, 0).r; }

    UiContext m_context;
    FHandle<FVideoAsset> m_frames;
    FImage m_image;
};

TEST_F(AnimationTest, AFrameAnimationSpreadsItsRangeOverItsTime)
{
    const auto animation = make<FFrameAnimation>();
    animation->attachTo(m_image, m_frames);
    animation->play({.first = 1, .ms = 400, .loop = true});
    int passes = 0;
    animation->addFrameListener(2, [&] { ++passes; });
    std::vector<int> shown;
    // What a loop's step runs past its end counts toward the next pass.
    for (const int ms : {50, 250, 100, 100, 400}) {
        step(ms);
        shown.push_back(frameShown());
    }
    EXPECT_THAT(shown, ElementsAre(1, 4, 1, 2, 2));
    EXPECT_EQ(passes, 3);

    animation->play({.first = 3, .ms = 0, .loop = true});
    step(16);
    EXPECT_EQ(frameShown(), 3);
    animation->gotoFrame(0);
    EXPECT_FALSE(animation->isRunning());
    EXPECT_EQ(m_finishes, 0);
    animation->play({.last = 2, .ms = 100});
    EXPECT_EQ(stepsToFinish(60), 2);
    EXPECT_EQ(frameShown(), 2);
    // Each play forgets the listeners of the one before.
    animation->play({.last = 4, .ms = 100});
    step(60);
    EXPECT_EQ(frameShown(), 3);
    EXPECT_EQ(passes, 3);
}

TEST_F(AnimationTest, AnAnimatorKeepsTheAssetsRateAndEndsAfterItsRepeats)
{
    const auto animator = make<FrameAnimator>(m_frames);
    animator->attachTo(m_image);
    animator->play();
    step(100);
    EXPECT_EQ(frameShown(), 2);
    step(500);
    EXPECT_EQ(frameShown(), 3);
    EXPECT_EQ(stepsToFinish(20), 3);
    EXPECT_EQ(frameShown(), 4);

    animator->play(2);
    EXPECT_EQ(stepsToFinish(40), 15);
    animator->play(FrameAnimator::k_endless);
    EXPECT_EQ(stepsToFinish(40), 0);
}

TEST_F(AnimationTest, AnAnimatorCountsAStallAsOneFrameAndDropsABacklogPastEightFrames)
{
    // Five frames at 25 a second: a frame is 40 ms, and an update of over 160 ms is a stall.
    const auto animator = make<FrameAnimator>(m_frames);
    animator->attachTo(m_image);
    struct Case {
        float speed;
        int ms;
        int shown;
    };
    for (const auto& [speed, ms, shown] : {
             Case{1, 160, 4},
             Case{1, 161, 1},
             // Scaled past the stall's test: 320 ms are eight frames, and over that the backlog is one frame.
             Case{2, 160, 4},
             Case{2.1f, 160, 1},
         }) {
        animator->setSpeed(speed);
        animator->play();
        step(ms);
        EXPECT_EQ(frameShown(), shown) << speed << " x " << ms;
    }

    // A new play forgets the time left over.
    animator->setSpeed(1);
    animator->play();
    step(60);
    ASSERT_EQ(frameShown(), 1);
    animator->play();
    step(20);
    EXPECT_EQ(frameShown(), 0);
}

TEST_F(AnimationTest, AnAnimatorLetGoOfStopsAndLeavesItsImageEmpty)
{
    const auto animator = make<FrameAnimator>(m_frames);
    animator->attachTo(m_image);
    const FPixmap* const shownBefore = m_image.getImage().get();
    animator->setSource(m_frames);
    EXPECT_NE(m_image.getImage().get(), shownBefore) << "the attached image shows the new source";
    animator->play();
    step(40);
    animator->clear();
    EXPECT_EQ(m_image.getImage(), nullptr);
    EXPECT_EQ(stepsToFinish(40), 0) << "a cleared animator neither plays on nor ends";

    // With nothing to play, a play ends on its first update.
    const auto empty = make<FrameAnimator>();
    empty->play();
    EXPECT_EQ(stepsToFinish(16), 1);
}

} // namespace
