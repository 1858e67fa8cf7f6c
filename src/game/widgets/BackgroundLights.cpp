#include "game/widgets/BackgroundLights.h"

#include "bindings/Bank061Binding.h"
#include "framework/core/FMath.h"

namespace {

constexpr FPointF k_planSize{1600, 615};
constexpr float k_bulbSize = 10;
constexpr float k_glowMargin = 2;

// clang-format off
constexpr FPoint k_places[] = {
    // The half arch on the left, from its foot
    {227, 284}, {227, 272}, {228, 260}, {227, 249}, {227, 238}, {227, 228}, {227, 216}, {227, 204},
    {227, 194}, {227, 182}, {227, 170}, {227, 159}, {227, 147}, {226, 136}, {222, 126}, {218, 116},
    {210, 108}, {200, 106}, {189, 104}, {177, 104}, {164, 103}, {154, 102}, {142, 101}, {130, 100},
    {120, 100}, {108, 99}, {96, 98}, {84, 98}, {72, 96}, {59, 96}, {47, 94}, {35, 94},
    {24, 93}, {12, 92}, {2, 91},
    // The left arch
    {322, 280}, {322, 269}, {322, 256}, {322, 246}, {322, 234}, {322, 221}, {322, 209}, {322, 197},
    {322, 184}, {322, 172}, {322, 160}, {322, 148}, {323, 136}, {327, 125}, {336, 115}, {348, 109},
    {362, 108}, {374, 108}, {386, 108}, {399, 109}, {412, 109}, {424, 110}, {436, 110}, {449, 110},
    {461, 110}, {474, 110}, {486, 110}, {498, 111}, {511, 111}, {524, 112}, {536, 112}, {548, 112},
    {560, 112}, {573, 112}, {585, 112}, {598, 113}, {609, 114}, {622, 114}, {634, 114}, {646, 114},
    {657, 114}, {670, 114}, {682, 114}, {695, 115}, {708, 115}, {721, 116}, {733, 116}, {743, 118},
    {751, 125}, {757, 135}, {760, 144}, {760, 155}, {760, 165}, {760, 176}, {761, 188}, {761, 200},
    {761, 213}, {761, 226}, {761, 238}, {761, 250}, {761, 262}, {761, 273},
    // The right arch
    {850, 273}, {850, 264}, {850, 252}, {850, 240}, {850, 227}, {850, 214}, {850, 202}, {850, 190},
    {850, 177}, {850, 164}, {850, 152}, {851, 142}, {855, 132}, {861, 123}, {871, 118}, {883, 116},
    {895, 116}, {908, 116}, {921, 116}, {933, 115}, {945, 115}, {957, 114}, {971, 114}, {985, 114},
    {997, 113}, {1009, 113}, {1023, 112}, {1036, 112}, {1049, 112}, {1064, 112}, {1077, 111}, {1090, 110},
    {1103, 110}, {1116, 110}, {1129, 110}, {1143, 110}, {1154, 109}, {1167, 109}, {1179, 109}, {1189, 108},
    {1202, 108}, {1216, 108}, {1229, 108}, {1241, 107}, {1253, 107}, {1263, 109}, {1273, 116}, {1279, 124},
    {1283, 135}, {1284, 146}, {1284, 156}, {1284, 167}, {1284, 178}, {1285, 190}, {1285, 202}, {1285, 214},
    {1285, 225}, {1285, 237}, {1285, 249}, {1285, 262}, {1285, 272}, {1285, 283},
    // The half arch on the right
    {1380, 288}, {1380, 276}, {1380, 264}, {1380, 253}, {1380, 242}, {1380, 230}, {1380, 219}, {1380, 208},
    {1380, 197}, {1380, 186}, {1380, 174}, {1380, 162}, {1380, 151}, {1380, 139}, {1382, 128}, {1386, 115},
    {1395, 105}, {1407, 103}, {1420, 102}, {1434, 102}, {1446, 101}, {1456, 101}, {1467, 100}, {1479, 99},
    {1492, 99}, {1504, 98}, {1514, 97}, {1526, 96}, {1538, 96}, {1550, 95}, {1562, 94}, {1575, 94},
    {1586, 94},
};
// clang-format on

} // namespace

BackgroundLights::BackgroundLights(const Bank061Binding& bank)
    : BulbChase(bank.m_rigBulb, bank.m_rigGlow, Pausing::k_runsOn)
{
    setVisible(false);
}

void BackgroundLights::initializeBackground(const FHandle<FWidgetContainer>& rig)
{
    const FPointF scale{static_cast<float>(rig->getWidth()) / k_planSize.x,
                        static_cast<float>(rig->getHeight()) / k_planSize.y};
    const auto rounded = [scale](FPointF plan) {
        return FPoint{roundToInt(plan.x * scale.x), roundToInt(plan.y * scale.y)};
    };
    const FPointF margin{k_glowMargin, k_glowMargin};
    const FSize bulbSize{static_cast<int>(k_bulbSize * scale.x), static_cast<int>(k_bulbSize * scale.y)};
    const FPoint glowSize = rounded(FPointF{k_bulbSize, k_bulbSize} + margin * 2);
    for (const FPoint place : k_places) {
        const FPoint corner = rounded(toFloat(place) - margin);
        addBulb(FRect::at(corner, bulbSize), FRect::at(corner - rounded(margin), {glowSize.x, glowSize.y}));
    }
    setRect(FRect::at({}, rig->getSize()));
    reparent(rig);
    setVisible(true);
    startChase();
}

void BackgroundLights::switchOff(bool off)
{
    setVisible(!off);
    off ? stopChase() : startChase();
}
