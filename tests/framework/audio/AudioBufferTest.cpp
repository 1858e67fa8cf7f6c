#include "framework/audio/FAudioBuffer.h"

#include <gmock/gmock.h>

#include <array>

namespace {

using testing::ElementsAre;

template <class Sample>
FAudioBuffer bufferOf(std::vector<Sample> samples, int channels)
{
    return {std::move(samples), channels, 44100};
}

std::vector<int> readLeft(const FAudioBuffer& buffer, FPlayCursor& cursor, int count)
{
    std::vector<FAudioFrame> frames(count);
    frames.resize(buffer.sampleFrames(cursor, frames));
    std::vector<int> left;
    for (const FAudioFrame frame : frames)
        left.push_back(frame.left);
    return left;
}

TEST(AudioBuffer, KernelsScaleAndClipInEveryFormat)
{
    struct Case {
        FAudioBuffer target;
        FAudioFrame copied, added;
    };
    const FAudioBuffer source = bufferOf<std::int16_t>({20000, -32768}, 2);
    for (Case test : {
             Case{bufferOf<std::int8_t>({0, 0}, 2), {0x4E4E, -0x7E7F}, {0x7F7F, -0x7E7F}},
             Case{bufferOf<std::int8_t>({0}, 1), {-0x1819, -0x1819}, {-0x3233, -0x3233}},
             Case{bufferOf<std::int16_t>({0, 0}, 2), {20000, -32767}, {32767, -32767}},
             Case{bufferOf<std::int16_t>({0}, 1), {-6384, -6384}, {-12768, -12768}},
             Case{bufferOf<std::int32_t>({0, 0}, 2), {20000, -32768}, {40000, -65536}},
             Case{bufferOf<std::int32_t>({0}, 1), {-6384, -6384}, {-12768, -12768}},
         }) {
        test.target.mixFirst({0, 1}, source, {});
        EXPECT_EQ(test.target.fetchFrame(0), test.copied);
        test.target.mixAdd({0, 1}, source, {});
        EXPECT_EQ(test.target.fetchFrame(0), test.added);
    }
}

TEST(AudioBuffer, StoredFramesTakeEachFormatsScaleAndClip)
{
    struct Case {
        FAudioBuffer target;
        FAudioFrame first, second;
    };
    const std::array<FAudioFrame, 2> frames{{{30001, -50001}, {40000, 40000}}};
    for (Case test : {
             Case{bufferOf<std::int8_t>({0, 0, 0, 0}, 2), {0x7575, -0x7E7F}, {0x7F7F, 0x7F7F}},
             Case{bufferOf<std::int8_t>({0, 0}, 1), {-0x2728, -0x2728}, {0x7F7F, 0x7F7F}},
             Case{bufferOf<std::int16_t>({0, 0, 0, 0}, 2), {30001, -32767}, {32767, 32767}},
             Case{bufferOf<std::int16_t>({0, 0}, 1), {-10001, -10001}, {32767, 32767}},
             Case{bufferOf<std::int32_t>({0, 0, 0, 0}, 2), {30001, -50001}, {40000, 40000}},
             Case{bufferOf<std::int32_t>({0, 0}, 1), {-10001, -10001}, {32767, 32767}},
         }) {
        FMixRange range{.count = 2};
        test.target.storeFrames(range, frames);
        EXPECT_EQ(range.done, 2);
        EXPECT_EQ(test.target.fetchFrame(0), test.first);
        EXPECT_EQ(test.target.fetchFrame(1), test.second);
    }
}

TEST(AudioBuffer, EachSideHasItsOwnGainAndPan)
{
    const FAudioBuffer source = bufferOf<std::int16_t>({1000, -2000}, 2);
    struct Case {
        int leftGain, rightGain;
        FAudioFrame read;
    };
    for (const auto& [leftGain, rightGain, read] : {
             Case{0, 4096, {0, -2000}},
             Case{4096, 0, {1000, 0}},
             Case{2048, 8192, {500, -4000}},
         }) {
        FPlayCursor cursor{.leftGain = leftGain, .rightGain = rightGain};
        std::array<FAudioFrame, 1> frames;
        EXPECT_EQ(source.sampleFrames(cursor, frames), 1);
        EXPECT_EQ(frames[0], read) << leftGain << " " << rightGain;
    }
    // Read backwards, as a loop that turns reads, too.
    const FAudioBuffer twoFrames = bufferOf<std::int16_t>({1000, -2000, 3000, -4000}, 2);
    FPlayCursor backwards{.position = 1, .step = -1, .leftGain = 2048, .rightGain = 8192};
    std::array<FAudioFrame, 2> frames;
    EXPECT_EQ(twoFrames.sampleFrames(backwards, frames), 2);
    EXPECT_THAT(frames, ElementsAre(FAudioFrame{1500, -8000}, FAudioFrame{500, -4000}));

    FPlayCursor panned{.level = 32, .leftPan = 16, .rightPan = 64};
    panned.setVolume(128);
    EXPECT_EQ(std::pair(panned.leftGain, panned.rightGain), std::pair(1024, 4096));

    struct Pan {
        int left, right;
        FAudioFrame mixed;
    };
    for (const auto& [left, right, mixed] : {Pan{0, 64, {0, -2000}}, {64, 0, {1000, 0}}, {32, 128, {500, -4000}}}) {
        FAudioBuffer target = bufferOf<std::int16_t>({0, 0}, 2);
        target.mixFirst({0, 1}, source, {.leftPan = left, .rightPan = right});
        EXPECT_EQ(target.fetchFrame(0), mixed) << left << " " << right;
    }
}

TEST(AudioBuffer, GainsAreThoseOfTheFullProductAtEveryMagnitude)
{
    // The product is cut to an int after the shift, so very loud values wrap rather than clip.
    const auto scaled = [](int value, int gain) { return static_cast<int>(std::int64_t{value} * gain >> 12); };
    const std::vector<std::int32_t> values{2'000'000'001, -1'234'567'891, 32767, -32768, -4095};
    for (const auto& [level, pan] :
         {std::pair{64, 64}, {60, 64}, {255, 255}, {-77, 64}, {1000, 600}, {4096, -4096}, {1024, 127}}) {
        const int gain = level * pan;
        // Mixed into a 32-bit buffer and read through a cursor alike.
        const auto expectTheProduct = [&, level = level, pan = pan]<class Sample>(Sample value) {
            FAudioBuffer target = bufferOf<std::int32_t>({0, 0}, 2);
            target.mixFirst({0, 1}, bufferOf<Sample>({value, value}, 2), {.level = level, .leftPan = pan});
            EXPECT_EQ(target.fetchFrame(0).left, scaled(value, gain)) << value << " at " << gain;

            FPlayCursor cursor{.leftGain = gain};
            EXPECT_THAT(readLeft(bufferOf<Sample>({value, value}, 2), cursor, 1), ElementsAre(scaled(value, gain)));
        };
        // Full-scale 16-bit samples take one bit more than a gain of 17 bits leaves of 32.
        for (const std::int16_t value : {32767, -32768})
            expectTheProduct(value);
        for (const std::int32_t value : values)
            expectTheProduct(value);
    }
}

TEST(AudioBuffer, MarkedSilenceBecomesZerosAroundTheFirstSound)
{
    FAudioBuffer target = bufferOf<std::int16_t>({9, 9, 9}, 1);
    target.mixFirst({0, 3}, FAudioBuffer::makeScratch(target), {});
    target.mixAdd({1, 1}, bufferOf<std::int16_t>({100}, 1), {.level = 0});
    EXPECT_TRUE(target.isSilent());

    target.mixAdd({1, 1}, bufferOf<std::int16_t>({100}, 1), {});
    EXPECT_THAT(std::get<std::vector<std::int16_t>>(target.samples()), ElementsAre(0, 100, 0));

    // Whatever its memory still holds, a buffer marked silent reads as silence.
    FAudioBuffer marked = bufferOf<std::int16_t>({1000, -2000}, 2);
    marked.markSilent();
    FPlayCursor unity{.leftGain = 4096, .rightGain = 4096};
    std::array<FAudioFrame, 1> frame;
    EXPECT_EQ(marked.sampleFrames(unity, frame), 1);
    EXPECT_EQ(frame[0], FAudioFrame());
}

TEST(AudioBuffer, CursorFollowsItsLoop)
{
    using enum FPlayCursor::LoopMode;
    const FAudioBuffer buffer = bufferOf<std::int16_t>({0, 1, 2, 3, 4}, 1);
    const auto play = [&](FPlayCursor::LoopMode mode, bool released, int skipped) {
        FPlayCursor cursor{.loopMode = mode, .loopStart = 1, .loopEnd = 3, .loopReleased = released};
        cursor.setVolume(k_unityVolume);
        buffer.skipFrames(cursor, skipped);
        return readLeft(buffer, cursor, 9 - skipped);
    };
    EXPECT_THAT(play(k_forward, false, 0), ElementsAre(0, 1, 2, 3, 1, 2, 3, 1, 2));
    EXPECT_THAT(play(k_forward, false, 5), ElementsAre(2, 3, 1, 2));
    EXPECT_THAT(play(k_backAndForth, false, 0), ElementsAre(0, 1, 2, 3, 2, 1, 2, 3, 2));
    EXPECT_THAT(play(k_forward, true, 0), ElementsAre(0, 1, 2, 3, 4));

    // Released on its way back, the cursor still turns at the start, and then runs out past the end.
    FPlayCursor bouncing{.loopMode = k_backAndForth, .loopStart = 1, .loopEnd = 3};
    bouncing.setVolume(k_unityVolume);
    buffer.skipFrames(bouncing, 5);
    bouncing.loopReleased = true;
    EXPECT_THAT(readLeft(buffer, bouncing, 9), ElementsAre(1, 2, 3, 4));

    // Taken back past the loop's end, the cursor is no longer turned by it.
    FPlayCursor beyond{.loopMode = k_forward, .loopStart = 1, .loopEnd = 3, .loopReleased = true};
    beyond.setVolume(k_unityVolume);
    buffer.skipFrames(beyond, 4);
    beyond.loopReleased = false;
    EXPECT_THAT(readLeft(buffer, beyond, 3), ElementsAre(4));
}

TEST(AudioBuffer, CursorTurnsAtTheFirstFrameAndReadsNothingOutside)
{
    using enum FPlayCursor::LoopMode;
    const FAudioBuffer buffer = bufferOf<std::int16_t>({0, 1, 2, 3, 4}, 1);
    struct Case {
        FPlayCursor cursor;
        std::vector<int> read;
    };
    for (auto [cursor, read] : {
             Case{{.loopMode = k_backAndForth, .loopStart = 0, .loopEnd = 2}, {0, 1, 2, 1, 0, 1, 2, 1}},
             // Going backwards, a loop turns at its start whatever its mode.
             Case{{.position = 3, .step = -1, .loopMode = k_forward, .loopStart = 1, .loopEnd = 3}, {3, 2, 1, 2, 3, 1}},
             Case{{.position = -1}, {}},
             Case{{.position = 5, .step = -1}, {}},
         }) {
        const int from = cursor.position;
        cursor.setVolume(k_unityVolume);
        EXPECT_EQ(readLeft(buffer, cursor, read.empty() ? 3 : static_cast<int>(read.size())), read) << "from " << from;
    }
}

TEST(AudioBuffer, SilenceFromTheFirstFrameMarksOnlyAWholeBuffer)
{
    FAudioBuffer target = bufferOf<std::int16_t>({1, 2, 3, 4}, 1);
    target.zeroRange({0, 2});
    EXPECT_FALSE(target.isSilent());
    EXPECT_THAT(std::get<std::vector<std::int16_t>>(target.samples()), ElementsAre(0, 0, 3, 4));

    // A delay longer than what is left of the range writes the rest and says how much that was.
    FMixRange range{.start = 0, .count = 3, .done = 1};
    EXPECT_EQ(target.writeDelay(range, 100), 2);
    EXPECT_EQ(range.done, 3);
    EXPECT_THAT(std::get<std::vector<std::int16_t>>(target.samples()), ElementsAre(0, 0, 0, 4));
    // Nor does a delay of less than nothing take back what was written.
    EXPECT_EQ(target.writeDelay(range, -5), 0);
    EXPECT_EQ(range.done, 3);

    target.zeroRange({0, 4});
    EXPECT_TRUE(target.isSilent());
}

} // namespace
