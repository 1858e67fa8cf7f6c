#include "framework/core/FIsaacGenerator.h"
#include "framework/core/FLog.h"
#include "framework/core/FMath.h"
#include "framework/core/FMessageTable.h"
#include "framework/core/FRandom.h"
#include "framework/core/FString.h"
#include "framework/core/Hash.h"
#include "support/Failures.h"
#include "support/FrenchMarks.h"
#include "support/TestContext.h"

#include <cstdlib>

using namespace testing;

TEST(Random, MatchesThePublishedZeroSeedVectorsBackwards)
{
    FRandom random(0);
    std::vector<std::uint32_t> drawn(512);
    for (auto& value : drawn)
        value = random.next();
    // The published list starts with the second pass.
    EXPECT_THAT(
        std::vector(drawn.rbegin(), drawn.rbegin() + 8),
        ElementsAre(0xF650E4C8, 0xE448E96D, 0x98DB2FB4, 0xF5FAD54F, 0x433F1AFB, 0xEDEC154A, 0xD8370487, 0x46CA4F9A));
}

TEST(Random, ASeedGivesItsOwnSequence)
{
    // The seed also picks two words of the checksum table, and the generator keeps all three as it starts.
    struct Case {
        std::uint32_t seed;
        std::array<std::uint32_t, 4> first;
        std::uint32_t last, nextPass;
    };
    for (const auto& [seed, first, last, nextPass] : {
             Case{1, {0xD16FB97D, 0xB00D9735, 0xEC77CE71, 0x93FD771A}, 0x96416B4F, 0xDB3EA79A},
             Case{0x12345678, {0x50CD53BC, 0x7D5C6BD6, 0xE5AF1C80, 0x80718C03}, 0x8EDFC4C5, 0x95D5B1C1},
         }) {
        FRandom random(seed);
        std::vector<std::uint32_t> drawn(257);
        for (auto& value : drawn)
            value = random.next();
        EXPECT_THAT(std::vector(drawn.begin(), drawn.begin() + 4), ElementsAreArray(first)) << seed;
        EXPECT_EQ(drawn[255], last) << seed;
        EXPECT_EQ(drawn[256], nextPass) << seed;
        random.seed(seed);
        EXPECT_EQ(random.next(), first[0]) << "seeding again starts the sequence over";
    }
}

TEST(Random, TheGeneratorStartsOverWithOrWithoutItsLastResults)
{
    // Without absorbing, nothing of what came before counts; absorbing, the results left by the last pass seed it.
    FIsaacGenerator fresh, used;
    used.reseed(1, 2, 3);
    used.next();
    fresh.init(false);
    used.init(false);
    std::vector<std::uint32_t> drawn(257);
    for (auto& value : drawn) {
        value = fresh.next();
        ASSERT_EQ(used.next(), value);
    }
    EXPECT_THAT(std::vector(drawn.begin(), drawn.begin() + 3), ElementsAre(0x71D71FD2, 0xB54ADAE7, 0xD4788559));
    EXPECT_EQ(drawn[256], 0x01A40B7D);

    FRandom random(7);
    FIsaacGenerator again;
    again.reseed(7, 7 ^ k_crcTable[7], 7 ^ k_crcTable[0]);
    for (int draw = 0; draw < 3; ++draw)
        ASSERT_EQ(again.next(), random.next());
    again.init(true);
    EXPECT_EQ(again.next(), 0x381A8EDE);
    EXPECT_EQ(again.next(), 0x18AAC81C);
}

TEST(Random, RangesMaskAndRejectTheRawDraws)
{
    FRandom ranged(7), raw(7);
    EXPECT_EQ(ranged.range(0, 0xFFFFFFFF), raw.next());
    EXPECT_EQ(ranged.range(5, 5), 5);
    raw.next();
    for (int draw = 0; draw < 100; ++draw) {
        std::uint32_t expected = 3;
        while (expected == 3)
            expected = raw.next() & 3;
        ASSERT_EQ(ranged.random(-1, 1), static_cast<int>(expected) - 1);
    }
    EXPECT_NE(FRandom(7).next(), FRandom(8).next());

    FRandom indexed(9), bounded(9);
    for (int draw = 0; draw < 100; ++draw)
        ASSERT_EQ(indexed.index(3), bounded.range(0, 2));
}

TEST(Random, TheModuleSeedsTheLibrarysGeneratorWithItsFirstDraw)
{
    const TestContext context({.seed = 5});
    const int drawn = std::rand();
    std::srand(FRandom(5).next());
    EXPECT_EQ(std::rand(), drawn);
}

TEST(Random, TheSpreadOfAGaussianEntersSquared)
{
    constexpr int k_draws = 20000;
    FRandom random(1);
    double sum = 0, squares = 0;
    for (int draw = 0; draw < k_draws; ++draw) {
        const double offset = random.gaussian(50, -2) - 50;
        sum += offset;
        squares += offset * offset;
    }
    EXPECT_NEAR(sum / k_draws, 0, 0.1);
    EXPECT_NEAR(std::sqrt(squares / k_draws), 4, 0.1);
}

TEST(Hash, NameKeysAreTheStandardChecksumAndNameHashesAreNot)
{
    EXPECT_EQ(nameKey("FButton"), 0x36DF9795);
    EXPECT_EQ(hashName(""), 0);
    EXPECT_EQ(hashName("\x01"), 0x77073096);
    EXPECT_EQ(hashName("abc"), 0xCA6598D0);
    EXPECT_EQ(hashName("ABC"), 0x5CC2DA5A) << "names differ by their case";
}

TEST(Math, ViewAndProjectionAreLeftHandedWithDepthFromZeroToOne)
{
    const FMatrix4 view = makeLookAt({0, 0, 0}, {0, 0, -10}, {0, 1, 0});
    EXPECT_EQ(transformPoint({1, 2, 3}, view), (FVector3{1, 2, 13}));

    const FMatrix4 projection = makePerspective(90, 90, 1, 1000);
    EXPECT_NEAR(transformPoint({1, 0, 1}, projection).x, 1, 1e-5);
    EXPECT_NEAR(transformPoint({0, 0, 1}, projection).z, 0, 1e-5);
    EXPECT_NEAR(transformPoint({0, 0, 1000}, projection).z, 1000, 1e-2);

    EXPECT_FLOAT_EQ(projection[0], 1);
    EXPECT_FLOAT_EQ(projection[5], 1);
    EXPECT_EQ(projection[10], 1000.0f / 999);
    EXPECT_EQ(projection[11], 1);
    EXPECT_EQ(projection[14], -1000.0f / 999);
    EXPECT_EQ(projection[15], 0);
    const FMatrix4 narrow = makePerspective(90, 60, 1, 1000);
    EXPECT_FLOAT_EQ(narrow[0], 1) << "the horizontal field";
    EXPECT_FLOAT_EQ(narrow[5], std::sqrt(3.0f)) << "the vertical field, 1 / tan 30";

    const FMatrix4 both = makeLookAt({1, 2, 3}, {4, -5, 6}, {0, 1, 0}) * projection;
    EXPECT_THAT((both * invert(both)).m, Pointwise(FloatNear(1e-4f), FMatrix4().m));
}

// Looking along (1, 1, 1) from (1, 0, 0): the axes are x = (1, 0, -1) / sqrt 2, y = (-1, 2, -1) / sqrt 6 and
// z = (1, 1, 1) / sqrt 3, each a column of the upper 3 x 3, and the last row is minus each axis's dot with the eye.
TEST(Math, ALookAtPutsTheAxesInColumnsAndTheEyeBehindThem)
{
    const float a = 1 / std::sqrt(2.0f), b = 1 / std::sqrt(6.0f), c = 1 / std::sqrt(3.0f);
    const FMatrix4 view = makeLookAt({2, 1, 1}, {1, 0, 0}, {0, 1, 0});
    EXPECT_THAT(view.m, Pointwise(FloatNear(1e-6f), std::array{a, -b, c, 0.0f,       //
                                                               0.0f, 2 * b, c, 0.0f, //
                                                               -a, -b, c, 0.0f,      //
                                                               -a, b, -c, 1.0f}));
    const FVector3 ahead = transformPoint({2, 1, 1}, view);
    EXPECT_THAT((std::array{ahead.x, ahead.y, ahead.z}), Pointwise(FloatNear(1e-6f), std::array{0.0f, 0.0f, 1 / c}))
        << "what it looks at lies straight ahead, as far as it is from the eye";
}

// Each element from its own products of the four components, for a quaternion that is not of length 1.
TEST(Math, AQuaternionsMatrixTakesEachProductWithItsOwnSign)
{
    EXPECT_THAT(quaternionToMatrix({1, 2, 3, 4}).m,
                ElementsAre(-25, 28, -10, 0, -20, -19, 20, 0, 22, 4, -9, 0, 0, 0, 0, 1));
}

TEST(Math, SlerpTakesTheShortWayAndBlendsCloseRotationsLinearly)
{
    const auto aboutZ = [](float degrees) {
        const float half = degrees * k_radiansPerDegree / 2;
        return FQuaternion{0, 0, std::sin(half), std::cos(half)};
    };
    const FVector3 turned = transformPoint({1, 0, 0}, quaternionToMatrix(slerp({}, aboutZ(120 - 360), 0.75f)));
    EXPECT_LT(length(turned - FVector3{0, 1, 0}), 1e-5);
    EXPECT_FLOAT_EQ(slerp({}, aboutZ(36), 0.5f).z, aboutZ(36).z / 2);
    const FQuaternion turn = aboutZ(50);
    EXPECT_EQ(slerp(turn, {-turn.x, -turn.y, -turn.z, -turn.w}, 0.5f), turn) << "its own negation is the same turn";

    // At its ends it gives the one or the other, or the other's negation when that is the shorter way.
    const FQuaternion far = aboutZ(120);
    const FQuaternion negated{-far.x, -far.y, -far.z, -far.w};
    for (const FQuaternion& to : {aboutZ(20), far, negated}) {
        EXPECT_EQ(slerp(turn, to, 0), turn) << to.z;
        const FQuaternion end = slerp(turn, to, 1);
        EXPECT_NEAR(end.z, std::abs(to.z), 1e-6f) << to.z;
        EXPECT_NEAR(end.w, std::abs(to.w), 1e-6f) << to.z;
    }
}

// At a cosine of exactly 0.9 the blend is still a true one: halfway, each weight is 1 / (2 cos(theta / 2)), with
// theta = acos 0.9, about 0.51299 rather than the 0.5 of a linear blend.
TEST(Math, SlerpBlendsLinearlyOnlyAboveACosineOfNineTenths)
{
    const FQuaternion near{0, 0, std::sqrt(1 - 0.9f * 0.9f), 0.9f};
    const FQuaternion halfway = slerp({}, near, 0.5f);
    const float weight = 1 / (2 * std::cos(std::acos(0.9f) / 2));
    EXPECT_NEAR(halfway.w, weight * (1 + 0.9f), 1e-6f);
    EXPECT_NEAR(halfway.z, weight * near.z, 1e-6f);
}

// Nothing checks for these: the results are not finite, and a caller that can meet them must keep away.
TEST(Math, ASingularMatrixOrALookStraightAlongTheUpGivesNoFiniteResult)
{
    const auto finite = [](const FMatrix4& matrix) {
        return std::ranges::all_of(matrix.m, [](float e) { return std::isfinite(e); });
    };
    EXPECT_TRUE(finite(invert(makeLookAt({1, 2, 3}, {4, -5, 6}, {0, 1, 0}))));
    FMatrix4 flattened;
    flattened[10] = 0;
    EXPECT_FALSE(finite(invert(flattened)));
    EXPECT_FALSE(finite(invert(scaleMatrix(FMatrix4(), 0))));
    EXPECT_FALSE(finite(makeLookAt({0, -5, 0}, {0, 5, 0}, {0, 1, 0}))) << "straight down";
    EXPECT_FALSE(finite(makeLookAt({0, 5, 0}, {0, -5, 0}, {0, 1, 0}))) << "straight up";
    EXPECT_FALSE(finite(makeLookAt({2, 3, 4}, {2, 3, 4}, {0, 1, 0}))) << "at the eye";
}

TEST(Math, AQuaternionIsTakenAsItIsAndHalfwayToAHalfTurnIsAQuarterTurn)
{
    // Not normalised first: (1, 0, 0, 1) is twice a quarter turn about x.
    const FMatrix4 doubled = quaternionToMatrix({1, 0, 0, 1});
    EXPECT_THAT(doubled.m, ElementsAre(1, 0, 0, 0, 0, -1, 2, 0, 0, -2, -1, 0, 0, 0, 0, 1));

    // A half turn is at right angles to no turn in four dimensions: the blend is a true slerp, and the halfway point
    // the quarter turn.
    const FQuaternion halfway = slerp({}, {0, 0, 1, 0}, 0.5f);
    EXPECT_THAT((std::array{halfway.x, halfway.y, halfway.z, halfway.w}),
                Pointwise(FloatNear(1e-6f), std::array{0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)}));
    const FQuaternion backwards = slerp({}, {0, 0, -1, 0}, 0.5f);
    EXPECT_NEAR(backwards.z, -std::sqrt(0.5f), 1e-6f) << "either sign of a half turn is as near";
}

TEST(Math, AnAffineProductCarriesTheTranslationAndLeavesTheFourthColumnAlone)
{
    // A quarter turn about z, moved by (1, 2, 3), its fourth column marked; then a scale by 2 moved by (10, 0, 0), with
    // a fourth column that must not be read.
    FMatrix4 a{{0, 1, 0, 7, -1, 0, 0, 8, 0, 0, 1, 9, 1, 2, 3, 6}};
    const FMatrix4 b{{2, 0, 0, 5, 0, 2, 0, 5, 0, 0, 2, 5, 10, 0, 0, 5}};
    multiplyAffineMatrix(a, b);
    EXPECT_THAT(a.m, ElementsAre(0, 2, 0, 7, -2, 0, 0, 8, 0, 0, 2, 9, 12, 4, 6, 6));
    // The other way round, the quarter turn comes last and turns the scaled axes and the move as well.
    FMatrix4 c = b;
    multiplyAffineMatrix(c, FMatrix4{{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}});
    EXPECT_THAT(c.m, ElementsAre(0, 2, 0, 5, -2, 0, 0, 5, 0, 0, 2, 5, 0, 10, 0, 5));

    // The same product as the full one for two plain affine transforms, such as a turn and a placement.
    FMatrix4 turn = quaternionToMatrix({std::sin(0.5f), 0, 0, std::cos(0.5f)});
    const FMatrix4 placement{{3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 4, 5, 6, 1}};
    const FMatrix4 full = turn * placement;
    multiplyAffineMatrix(turn, placement);
    EXPECT_EQ(turn, full);
}

// x and w mixed through the first column and the last: its inverse, worked out by hand, mixes them back.
TEST(Math, TheInverseTakesTheDeterminantAlongTheWholeFirstColumn)
{
    const FMatrix4 m{{2, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1}};
    EXPECT_THAT(invert(m).m, ElementsAre(1, 0, 0, -1, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 2));
}

TEST(Math, OnlyAVectorOfZerosIsZero)
{
    EXPECT_TRUE(isZero({0, -0.0f, 0}));
    EXPECT_FALSE(isZero({0, 0, 1e-30f}));
    EXPECT_FALSE(isZero({std::nanf(""), 0, 0}));
}

TEST(String, DecodesUtf8Strictly)
{
    EXPECT_EQ(FString::fromUtf8("Zoé 5 €"), L"Zoé 5 €");
    EXPECT_EQ(FString::toUtf8(L"Zoé 5 €"), "Zoé 5 €");
    // The last character of each length and the first of the next.
    EXPECT_EQ(FString::toUtf8(L"\x7F\x80\x7FF\x800\xFFFF"), "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF");
    EXPECT_EQ(FString::toUtf8(L"a\xD800\xDFFF"), "a??");
    EXPECT_EQ(FString::toAscii(L"Zo\x7F\x80é"), "Zo\x7F--");
    // Cut short, stray, overlong by a bit to spare or only just, a surrogate at either end, four bytes whole or not.
    for (const char* bad : {"\xC3", "\xA9", "\xC3(", "\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF", "\xE0\x9F\xBF",
                            "\xED\xA0\x80", "\xED\xBF\xBF", "\xF0\x9F\x90\xA6", "\xF0\xA0\x80", "\xF4\x80\x80"})
        EXPECT_THAT([=] { FString::fromUtf8(bad); }, failsWith("UTF-8")) << testing::PrintToString(std::string(bad));
}

TEST(String, SplitsReplacesAndConvertsNumbers)
{
    EXPECT_THAT(FString::split("a\t\tb\t", '\t'), ElementsAre("a", "", "b"));
    EXPECT_EQ(FString::replaceAll(L"{a}, {a}", L"{a}", L"{a}{a}"), L"{a}{a}, {a}{a}");
    EXPECT_EQ(FString::toInt(L" -12px3"), -12);
    EXPECT_EQ(FString::withThousands(-123456), "-123,456");
    EXPECT_EQ(FString::withThousands(1000000, " "), "1 000 000");
    for (const char* bad : {"", "1x", "256", "-1"})
        EXPECT_EQ(FString::parse<std::uint8_t>(bad), std::nullopt);
    EXPECT_EQ(FString::parse<float>("nan"), std::nullopt);
}

TEST(Handles, ExchangeReachesEveryCopyAndAnOwnerTakesItsObjectAlong)
{
    const auto a = makeHandle<std::wstring>(L"a"), b = makeHandle<std::wstring>(L"b"), copy = a;
    exchangeObjects(a, b);
    EXPECT_EQ(*copy + *b, L"ba");

    const FWeakHandle<int> shared = FOwnerHandle(1).share();
    EXPECT_TRUE(shared.expired());
}

TEST(Language, ThePreferenceDecidesAndThenTheLocale)
{
    const std::tuple<const char*, const char*, Language> cases[] = {
        {"1036", "en", Language::k_french},  {"1033", "fr", Language::k_english},  {"1031", "fr", Language::k_french},
        {nullptr, "fr", Language::k_french}, {nullptr, "de", Language::k_english},
    };
    for (const auto& [preference, locale, expected] : cases) {
        const auto machine = platform::makeHeadlessPlatform("");
        if (preference)
            machine.preferences->write("LANGUAGE", preference);
        dynamic_cast<platform::HeadlessDesktop&>(*machine.desktop).language = locale;
        EXPECT_EQ(detectLanguage(machine), expected);
    }
}

TEST(Log, LinesCarryTheTimeAndQuickOperationsAreNotWorthOne)
{
    TestContext context;
    std::vector<std::string> lines;
    setLogOutput([&](std::string_view line) { lines.emplace_back(line); });
    FLogChannel("Off", false).write("unseen");
    FLogChannel("Off", false).writeLine("unseen");
    for (const int duration : {49, 50}) {
        const FLogLine line(frameworkLog, "Load", 50);
        context.advance(duration);
    }
    setLogOutput({});
    EXPECT_THAT(lines, ElementsAre("Load - Operation time: 50ms [ @ 99]"));
}

/// The framework's boxes, shown before any archive is read, keep to the French typography of the game's own texts.
TEST(Messages, FrenchBindsEveryTwoPartMarkToTheWordBeforeIt)
{
    FMessageTable::setLanguage(Language::k_french);
    for (int number = 0; number <= 200; ++number) {
        const std::string_view text = FMessageTable::text(static_cast<FMessage>(number));
        EXPECT_EQ(looseFrenchMark(text), std::nullopt) << number << ": " << text;
    }
    FMessageTable::setLanguage(Language::k_english);
}
