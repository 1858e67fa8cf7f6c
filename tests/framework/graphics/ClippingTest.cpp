#include "framework/core/FRandom.h"
#include "framework/graphics/FDrawStateStack.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace {

const FClipPolygon k_square(FRect{0, 0, 10, 10});

/// So many points evenly round a circle about (200, 200), clockwise from the top, or from that part of a step past it.
std::vector<FPointF> pointsRound(int count, double radius = 100, double turn = 0)
{
    std::vector<FPointF> points;
    for (int corner = 0; corner < count; ++corner) {
        const double angle = std::numbers::pi * 2 * (corner + turn) / count;
        points.push_back(
            {static_cast<float>(200 + radius * std::sin(angle)), static_cast<float>(200 - radius * std::cos(angle))});
    }
    return points;
}

TEST(ClipPolygon, RectanglesAreHalfOpenAndNeedAnArea)
{
    EXPECT_TRUE(k_square.containsPoint({0, 0}));
    EXPECT_FALSE(k_square.containsPoint({10, 5}));
    EXPECT_FALSE(k_square.containsPoint({5, 10}));
    EXPECT_TRUE(FClipPolygon(FRect{3, 0, 3, 10}).isEmpty());
    EXPECT_TRUE(k_square.intersect(FClipPolygon(FRect{10, 0, 20, 10})).isEmpty());
    EXPECT_TRUE(k_square.intersect(FClipPolygon(FRect{20, 20, 30, 30})).isEmpty());
    EXPECT_EQ(k_square.intersect(FClipPolygon(FRect{5, -5, 20, 7})), FClipPolygon(FRect{5, 0, 10, 7}));

    FClipPolygon reused(FPointF{0, 0}, FPointF{10, 0}, FPointF{0, 10}, FPointF{0, 0});
    ASSERT_EQ(reused.vertexCount(), 3u);
    reused.setRect({2, 3, 12, 13});
    EXPECT_TRUE(reused.isRect());
    EXPECT_EQ(reused.vertexCount(), 4u);
    EXPECT_TRUE(reused.containsPoint({11.5f, 3}));
    EXPECT_FALSE(reused.containsPoint({1, 5})) << "nothing is left of the triangle";
    reused.setRect({2, 3, 12, 3});
    EXPECT_TRUE(reused.isEmpty());
    EXPECT_FALSE(reused.isRect());
}

TEST(ClipPolygon, UprightRectanglesIntersectAsTheirPixelsDo)
{
    struct Case {
        FRect a, b;
    };
    for (const auto& [a, b] : std::vector<Case>{{{0, 0, 10, 10}, {5, -5, 20, 7}},
                                                {{-30, -20, -10, 40}, {-25, -40, 5, 0}},
                                                {{0, 0, 800, 600}, {100, 50, 300, 250}},
                                                {{0, 0, 10, 10}, {10, 0, 20, 10}},
                                                {{0, 0, 10, 10}, {0, 10, 10, 20}},
                                                {{0, 0, 10, 10}, {9, 9, 11, 11}},
                                                {{0, 0, 10, 10}, {20, 20, 30, 30}},
                                                {{0, 0, 10, 10}, {4, 0, 4, 10}}}) {
        const FRect both = a.intersected(b);
        const FClipPolygon expected = both.isEmpty() ? FClipPolygon() : FClipPolygon(both);
        for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, a}}) {
            const FClipPolygon clipped = FClipPolygon(first).intersect(FClipPolygon(second));
            EXPECT_EQ(clipped, expected) << first.left << "," << first.top << " by " << second.left << ","
                                         << second.top;
            EXPECT_EQ(clipped.isRect(), !both.isEmpty());
        }
    }
    // The corners may come in any order, and come out clockwise from the top left.
    EXPECT_THAT(FClipPolygon({10, 0}, {0, 10}).vertices(),
                testing::ElementsAre(FPointF{0, 0}, FPointF{10, 0}, FPointF{10, 10}, FPointF{0, 10}));
}

TEST(ClipPolygon, AHullKeepsOnlyCornersAndRecognisesARectangle)
{
    const FClipPolygon hull =
        FClipPolygon::convexHull(std::vector<FPointF>{{10, 10}, {5, 0}, {0, 10}, {4, 4}, {10, 0}, {0, 0}, {0, 0}});
    EXPECT_EQ(hull, k_square);
    EXPECT_TRUE(hull.isRect());
    EXPECT_TRUE(FClipPolygon::convexHull(std::vector<FPointF>{{0, 0}, {1, 1}, {2, 2}}).isEmpty());

    const auto diamond = FClipPolygon::convexHull(std::vector<FPointF>{{5, -2}, {12, 5}, {5, 12}, {-2, 5}});
    EXPECT_FALSE(diamond.isRect());
    EXPECT_EQ(k_square.intersect(diamond).vertices().size(), 8u);
}

// A corner that lies on the other polygon's edge is in both, and a slanted edge holds its own points.
TEST(ClipPolygon, WhatLiesOnAnEdgeIsInside)
{
    const auto diamond = FClipPolygon::convexHull(std::vector<FPointF>{{5, 0}, {10, 5}, {5, 10}, {0, 5}});
    ASSERT_EQ(diamond.vertices().size(), 4u);
    EXPECT_EQ(k_square.intersect(diamond), diamond);
    EXPECT_EQ(diamond.intersect(k_square), diamond);
    for (const FPointF point : {FPointF{5, 0}, {7.5f, 2.5f}, {2.5f, 7.5f}, {0, 5}, {5, 5}})
        EXPECT_TRUE(diamond.containsPoint(point)) << point.x << "," << point.y;
    for (const FPointF point : {FPointF{8, 8}, {5, -0.01f}, {1, 1}})
        EXPECT_FALSE(diamond.containsPoint(point)) << point.x << "," << point.y;
}

TEST(ClipPolygon, AHullNeedsThreePointsOffALineAndHoldsFortyAtMost)
{
    for (const std::vector<FPointF>& points : {std::vector<FPointF>{},
                                               {{4, 4}},
                                               {{4, 4}, {9, 1}},
                                               {{4, 4}, {4, 4}, {4, 4}},
                                               {{4, 4}, {9, 1}, {4, 4}, {9, 1}}}) {
        const FClipPolygon hull = FClipPolygon::convexHull(points);
        EXPECT_TRUE(hull.isEmpty()) << points.size();
        EXPECT_FALSE(hull.containsPoint({4, 4}));
        EXPECT_TRUE(hull.intersect(k_square).isEmpty());
        EXPECT_TRUE(k_square.intersect(hull).isEmpty());
    }

    const std::vector<FPointF> round = pointsRound(41);
    const FClipPolygon full = FClipPolygon::convexHull(round);
    EXPECT_EQ(full.vertices().size(), 40u);
    EXPECT_THAT(full.vertices(), testing::Each(testing::AnyOfArray(round)));
    EXPECT_TRUE(full.containsPoint({200, 200}));
}

TEST(ClipPolygon, FourCornersInAnyOrderMakeTheirQuad)
{
    EXPECT_EQ(FClipPolygon({10, 10}, {0, 0}, {10, 0}, {0, 10}), k_square);
    EXPECT_TRUE(FClipPolygon({0, 10}, {10, 10}, {10, 0}, {0, 0}).isRect());
    const FClipPolygon diamond({5, 10}, {5, 0}, {0, 5}, {10, 5});
    EXPECT_FALSE(diamond.isRect());
    EXPECT_THAT(diamond.vertices(), testing::ElementsAre(FPointF{5, 0}, FPointF{10, 5}, FPointF{5, 10}, FPointF{0, 5}));
    EXPECT_TRUE(FClipPolygon({0, 0}, {5, 5}, {10, 10}, {2, 2}).isEmpty());
}

TEST(ClipPolygon, PointsAddedOneByOneWidenItToTheirHull)
{
    FClipPolygon polygon;
    // On a line so far: kept, but with no area, so that nothing is inside it or in what it cuts.
    for (const FPointF point : {FPointF{0, 0}, {10, 0}, {5, 0}}) {
        ASSERT_TRUE(polygon.addPoint(point));
        EXPECT_FALSE(polygon.containsPoint({5, 0}));
        EXPECT_TRUE(polygon.intersect(k_square).isEmpty());
        EXPECT_TRUE(k_square.intersect(polygon).isEmpty());
    }
    EXPECT_EQ(polygon.vertices().size(), 3u);
    ASSERT_TRUE(polygon.addPoint({10, 10}));
    ASSERT_TRUE(polygon.addPoint({0, 10}));
    EXPECT_EQ(polygon, k_square);
    EXPECT_TRUE(polygon.isRect());
    // A point inside widens nothing; one outside takes the corners it hides away.
    ASSERT_TRUE(polygon.addPoint({4, 6}));
    EXPECT_EQ(polygon, k_square);
    ASSERT_TRUE(polygon.addPoint({20, 20}));
    EXPECT_THAT(polygon.vertices(),
                testing::ElementsAre(FPointF{0, 0}, FPointF{10, 0}, FPointF{20, 20}, FPointF{0, 10}));

    FClipPolygon round;
    for (const FPointF point : pointsRound(40))
        ASSERT_TRUE(round.addPoint(point));
    EXPECT_EQ(round.vertices().size(), 40u);
    EXPECT_FALSE(round.addPoint({200, 200}));
    EXPECT_EQ(round, FClipPolygon::convexHull(pointsRound(40)));
}

// However many points there are, and wherever among them the corners come.
TEST(ClipPolygon, AHullOfManyPointsFindsTheirCorners)
{
    std::vector<FPointF> grid, line;
    for (int i = 0; i < 150; ++i) {
        grid.push_back({static_cast<float>(40 + i % 12), static_cast<float>(40 + i / 12)});
        line.push_back({static_cast<float>(10 + i), static_cast<float>(160 - i)});
    }
    const std::vector<FPointF> corners{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    struct Case {
        std::vector<std::vector<FPointF>> parts;
        FClipPolygon hull;
    };
    const Case cases[] = {
        {{grid, corners}, FClipPolygon(FRect{0, 0, 100, 100})},
        {{corners, grid, grid}, FClipPolygon(FRect{0, 0, 100, 100})},
        {{grid, {{50, 20}}, grid, {{60, 200}}},
         FClipPolygon::convexHull(std::vector<FPointF>{{40, 40}, {51, 40}, {51, 52}, {40, 52}, {50, 20}, {60, 200}})},
        {{line, {{0, 0}}}, FClipPolygon::convexHull(std::vector<FPointF>{{10, 160}, {159, 11}, {0, 0}})},
    };
    for (const auto& [parts, hull] : cases) {
        std::vector<FPointF> points;
        for (const auto& part : parts)
            points.insert(points.end(), part.begin(), part.end());
        EXPECT_EQ(FClipPolygon::convexHull(points), hull) << points.size();
    }
}

// Two polygons of forty corners, one turned half a step, meet in eighty: forty of them, evenly round, still cover all
// but slivers at the edge, and nothing beyond it.
TEST(ClipPolygon, AnIntersectionOfMoreCornersThanItHoldsKeepsItsWholeExtent)
{
    const FClipPolygon a = FClipPolygon::convexHull(pointsRound(40)),
                       b = FClipPolygon::convexHull(pointsRound(40, 100, 0.5));
    for (const FClipPolygon& both : {a.intersect(b), b.intersect(a)}) {
        EXPECT_EQ(both.vertices().size(), 40u);
        for (const FPointF point : pointsRound(360, 99))
            EXPECT_TRUE(both.containsPoint(point)) << point.x << "," << point.y;
        for (const FPointF point : pointsRound(360, 100.01))
            EXPECT_FALSE(both.containsPoint(point)) << point.x << "," << point.y;
    }
}

TEST(ClipPolygon, AnIntersectionHoldsThePointsThatAreInBoth)
{
    FRandom random(7);
    const auto number = [&](int most) { return static_cast<float>(random.random(0, most * 1000)) / 1000; };
    const auto quad = [&] {
        const FMatrix3 shift{.translation = {number(40), number(40)}};
        return FClipPolygon::placed({10 + number(50), 10 + number(50)},
                                    shift * FMatrix3::rotation(number(360), {50, 50}));
    };
    int inside = 0;
    for (int round = 0; round < 200; ++round) {
        const FClipPolygon a = quad(), b = quad(), both = a.intersect(b);
        for (int probe = 0; probe < 50; ++probe) {
            const FPointF point{number(100), number(100)};
            ASSERT_EQ(both.containsPoint(point), a.containsPoint(point) && b.containsPoint(point));
            inside += both.containsPoint(point);
        }
    }
    EXPECT_GT(inside, 100);
}

TEST(DrawStates, ContainersMoveScrollScaleAndClipTheirChildren)
{
    FDrawStateStack states;
    states.push({.rect = {100, 50, 300, 250}, .contentOffset = {0, 30}}, k_screenSize);
    EXPECT_EQ(states.top()->clipKind, FDrawState::k_whole);
    EXPECT_EQ(states.buildClippedQuad({10, 20}, {20, 40}).outline, FClipPolygon(FRect{110, 50, 130, 80}));
    EXPECT_TRUE(states.buildClippedQuad({200, 40}, {20, 40}).outline.isEmpty());

    states.push({.rect = {150, 40, 250, 140}, .pivot = {20, 20}, .scale = {2, 0.5f}}, k_screenSize);
    EXPECT_EQ(states.top()->clipKind, FDrawState::k_cut);
    EXPECT_EQ(states.buildClippedQuad({20, 20}, {10, 10}).outline, FClipPolygon(FRect{270, 80, 290, 85}));

    states.push({.rect = {500, 0, 600, 10}}, k_screenSize);
    states.push({.rect = {-1000, -1000, 1000, 1000}}, k_screenSize);
    EXPECT_EQ(states.top()->clipKind, FDrawState::k_nothingVisible);
}

// With a scale that differs across and down, the order shows: a child is turned about the pivot first, then scaled.
TEST(DrawStates, AContainerTurnsItsChildrenBeforeItScalesThem)
{
    struct Case {
        FPoint pivot;
        FPointF origin; ///< Of a child of 10 by 5.
        FRect screen;
    };
    for (const auto& [pivot, origin, screen] :
         {Case{{0, 0}, {-20, 0}, {100, 110, 110, 120}}, Case{{50, 20}, {60, 20}, {150, 100, 160, 110}}}) {
        FDrawStateStack states;
        states.push({.rect = {100, 100, 300, 300}, .pivot = pivot, .angle = 90, .scale = {2, 1}}, k_screenSize);
        const FClippedQuad quad = states.buildClippedQuad(origin, {10, 5});
        ASSERT_EQ(quad.outline.vertices().size(), 4u) << pivot.x;
        for (const FPointF corner : quad.outline.vertices()) {
            EXPECT_THAT(corner.x, testing::AnyOf(testing::FloatNear(screen.left, 1e-3f),
                                                 testing::FloatNear(screen.right, 1e-3f)));
            EXPECT_THAT(corner.y, testing::AnyOf(testing::FloatNear(screen.top, 1e-3f),
                                                 testing::FloatNear(screen.bottom, 1e-3f)));
        }
        // The child's top edge now runs up the left, and its left edge along the bottom.
        const FPointF bottomLeft = toFloat({screen.left, screen.bottom});
        for (const auto& [point, parameters] : {std::pair{bottomLeft, FPointF{0, 0}},
                                                {toFloat(screen.topLeft()), {1, 0}},
                                                {toFloat({screen.right, screen.bottom}), {0, 1}}}) {
            const FPointF found = quad.toParameters.transform(point);
            EXPECT_NEAR(found.x, parameters.x, 1e-5f) << pivot.x;
            EXPECT_NEAR(found.y, parameters.y, 1e-5f) << pivot.x;
        }
    }
}

// Without a container round it, a container is cut by the screen, whose size is given.
TEST(DrawStates, TheScreenCutsTheOutermostContainer)
{
    for (const auto& [rect, kind] : {std::pair{FRect{0, 0, 800, 600}, FDrawState::k_whole},
                                     {FRect{700, 500, 900, 700}, FDrawState::k_cut},
                                     {FRect{-100, 0, 0, 600}, FDrawState::k_nothingVisible},
                                     {FRect{800, 0, 900, 100}, FDrawState::k_nothingVisible}}) {
        FDrawStateStack states;
        states.push({.rect = rect}, k_screenSize);
        EXPECT_EQ(states.top()->clipKind, kind) << rect.left << "," << rect.top;
    }
    FDrawStateStack states;
    states.push({.rect = {0, 0, 800, 600}}, {640, 480});
    EXPECT_EQ(states.top()->clip, FClipPolygon(FRect{0, 0, 640, 480}));
}

TEST(DrawStates, EachStateKeepsItsOwnTransformTheInversesAndWhetherItMovesAnything)
{
    const auto near = [](FPointF a, FPointF b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; };
    FDrawStateStack states;
    states.push({.rect = {0, 0, 800, 600}}, k_screenSize);
    EXPECT_TRUE(states.top()->isIdentity);
    EXPECT_EQ(states.top()->inverseComposed, FMatrix3());
    states.push({.rect = {100, 50, 300, 250}, .contentOffset = {0, 30}}, k_screenSize);
    const FDrawState moved = *states.top();
    EXPECT_FALSE(moved.isIdentity);
    EXPECT_EQ(moved.originMatrix.transform({}), (FPointF{100, 50}));
    EXPECT_EQ(moved.inverseComposed.transform({110, 50}), (FPointF{10, 30}));

    states.push({.rect = {20, 10, 120, 90}, .pivot = {30, 40}, .angle = 37, .scale = {2, 0.5f}}, k_screenSize);
    const FDrawState& turned = *states.top();
    for (const FPointF point : {FPointF{0, 0}, FPointF{30, 40}, FPointF{-7, 95}}) {
        EXPECT_TRUE(
            near((turned.localMatrix * moved.composedMatrix).transform(point), turned.composedMatrix.transform(point)));
        EXPECT_TRUE(near(turned.inverseLocal.transform(turned.localMatrix.transform(point)), point));
        EXPECT_TRUE(near(turned.inverseComposed.transform(turned.composedMatrix.transform(point)), point))
            << point.x << "," << point.y;
    }
    // The pivot stays where the container's corner puts it, whatever the turn and the scale.
    EXPECT_TRUE(near(turned.localMatrix.transform({30, 40}), {50, 50}));

    states.push({.rect = {0, 0, 10, 10}, .scale = {0, 1}}, k_screenSize);
    EXPECT_EQ(states.top()->inverseLocal, FMatrix3()) << "a flattened container has no inverse of its own";
    EXPECT_EQ(states.top()->inverseComposed, turned.inverseComposed);
}

TEST(DrawStates, APointTurnsClockwiseOnTheScreenAboutItsCentre)
{
    struct Case {
        FPointF point, centre;
        float angle;
        FPointF turned;
    };
    for (const auto& [point, centre, angle, turned] :
         {Case{{10, 0}, {0, 0}, 90, {0, 10}}, Case{{10, 5}, {5, 5}, 180, {0, 5}}, Case{{3, 4}, {1, 1}, -90, {4, -1}},
          Case{{3, 4}, {1, 1}, 360, {3, 4}}, Case{{5, 7}, {2, 7}, 90, {2, 10}}}) {
        const FPointF found = rotatePoint(point, centre, angle);
        EXPECT_NEAR(found.x, turned.x, 1e-5f) << angle;
        EXPECT_NEAR(found.y, turned.y, 1e-5f) << angle;
        const FPointF byMatrix = FMatrix3::rotation(-angle, centre).transform(point);
        EXPECT_NEAR(found.x, byMatrix.x, 1e-4f) << angle;
        EXPECT_NEAR(found.y, byMatrix.y, 1e-4f) << angle;
    }
    const FPointF odd{0.1f, -1e-7f};
    EXPECT_EQ(rotatePoint(odd, {5, 5}, 0), odd);
}

TEST(DrawStates, AScaleOfZeroShowsNothing)
{
    FDrawStateStack states;
    states.push({.rect = {0, 0, 100, 100}, .angle = 30, .scale = {0, 1}}, k_screenSize);
    const FClippedQuad quad = states.buildClippedQuad({}, {50, 50});
    EXPECT_TRUE(quad.outline.isEmpty());
    EXPECT_EQ(quad.toParameters, FMatrix3());
}

TEST(ClipPolygon, AFortyPointPolygonCutByARectangleKeepsEveryPointThatIsInBoth)
{
    const std::vector<FPointF> round = pointsRound(40);
    const FClipPolygon full = FClipPolygon::convexHull(round);
    ASSERT_EQ(full.vertices().size(), 40u);
    // The top edge cuts off one corner and puts two in its place, before the bottom edge takes three and puts back two.
    const FClipPolygon band(FRect{0, 0, 400, 297});
    const FClipPolygon cut(FPointF{0, 100.5f}, FPointF{400, 297});
    for (const FClipPolygon& across : {band, cut}) {
        for (const auto& [first, second] : {std::pair{&across, &full}, std::pair{&full, &across}}) {
            const FClipPolygon both = first->intersect(*second);
            for (int probe = 0; probe < 400; ++probe) {
                const FPointF point{100 + static_cast<float>(probe % 20) * 10 + 0.5f,
                                    90 + static_cast<float>(probe / 20) * 11 + 0.5f};
                ASSERT_EQ(both.containsPoint(point), across.containsPoint(point) && full.containsPoint(point))
                    << point.x << "," << point.y;
            }
        }
    }
    EXPECT_EQ(cut.intersect(full).vertices().size(), 40u);
    EXPECT_EQ(full.intersect(cut).vertices().size(), 40u);
}

} // namespace
