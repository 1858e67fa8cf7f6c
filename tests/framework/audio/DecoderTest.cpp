#include "framework/audio/FAudioBuffer.h"
#include "framework/audio/FAudioGWSampleModule.h"
#include "framework/audio/FAudioSpeexModule.h"
#include "framework/audio/FAudioVorbisModule.h"
#include "framework/audio/GWSampleFormat.h"
#include "framework/audio/SoundRig.h"
#include "framework/files/ByteWriter.h"
#include "framework/media/FOggReadState.h"
#include "framework/media/OggPages.h"
#include "support/Failures.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <numeric>
#include <random>

namespace {

using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::Ge;
using testing::Le;

class Decoders : public testing::Test, public SoundRig {
protected:
    /// Runs an encoder over a tone; it reads "in.wav" and writes "out".
    Bytes encode(const std::string& command, int sampleRate, int frames, int channels = 1)
    {
        return encode(command, sampleRate, makeTone(313, sampleRate, frames, channels), channels);
    }

    Bytes encode(const std::string& command, int sampleRate, const Pcm& samples, int channels = 1)
    {
        home().write("in.raw", toBytes(samples));
        home().run(
            fmt::format("sox -r {} -c {} -b 16 -e signed in.raw in.wav && {} 2>&1", sampleRate, channels, command));
        return home().read("out");
    }

    Bytes vorbis(const std::string& options, int frames = 4000, int channels = 1)
    {
        return encode("oggenc -Q -o out in.wav " + options, 22050, frames, channels);
    }

    Pcm reference(const std::string& command)
    {
        home().run(command + " 2>&1");
        return toPcm(home().read("reference.raw"));
    }

    static Pcm decode(const std::string& name, Bytes file)
    {
        const FSample sample(makeMemoryFile(name, std::move(file)));
        return std::get<Pcm>(sample.wholeBuffer()->samples());
    }

    Pcm play(const std::string& name, const Bytes& file, unsigned flags, int milliseconds)
    {
        channel->setTrackSample(sampleOf(name, file, flags));
        return listen(milliseconds);
    }
};

Bytes changed(Bytes file, std::size_t offset, const Bytes& bytes)
{
    std::ranges::copy(bytes, file.begin() + offset);
    return file;
}

/// Changes a byte of a page's body in an Ogg file, and keeps the page's checksum right.
Bytes withPageByte(Bytes file, int page, int offset, std::uint8_t value)
{
    constexpr int fixedHeader = 27;
    for (std::size_t at = 0;; --page) {
        const int segments = file[at + fixedHeader - 1];
        const std::size_t body = at + fixedHeader + segments;
        const long size = std::accumulate(&file[at + fixedHeader], &file[body], 0L);
        if (page == 0) {
            file[body + offset] = value;
            ogg_page changed{&file[at], static_cast<long>(body - at), &file[body], size};
            ogg_page_checksum_set(&changed);
            return file;
        }
        at = body + size;
    }
}

TEST_F(Decoders, GWSampleMatchesAnotherAdpcmDecoder)
{
    // Half a second of it is an odd number of frames, so a byte's two samples fall in two chunks; at this pitch the
    // two codes of that byte differ.
    const Pcm tone = makeTone(317, 32774, 40001);
    const Bytes file = GWSample::write({.sampleRate = 32774}, tone);
    const Pcm decoded = decode("a.gwsample", file);
    ASSERT_EQ(decoded.size(), tone.size());
    EXPECT_LT(largestDifference(decoded, Pcm(tone.begin() + 50, tone.end()), 50), 200);

    const auto decodedElsewhere = [&](ByteView codes) {
        home().write("codes", codes);
        return reference("python3 -W ignore -c \"import audioop; open('reference.raw', 'wb')"
                         ".write(audioop.adpcm2lin(open('codes', 'rb').read(), 2, None)[0])\"");
    };
    EXPECT_EQ(largestDifference(decodedElsewhere(ByteView(file).subspan(GWSample::k_headerBytes)), decoded), 0);
    EXPECT_EQ(FSample(makeMemoryFile("a.gwsample", file)).lengthMs(), 40001 / 32);

    // A tone keeps to the middle steps. These codes climb to the largest step and then wander over them all, a
    // large code one time in six, which takes them down about as often as up.
    std::vector<int> codes(11, 0x7);
    std::mt19937 random(4700);
    while (codes.size() < 10012) {
        int code = random() % 6 == 0 ? 0x4 : 0x0;
        code |= static_cast<int>(random() % 4);
        code |= random() % 2 == 0 ? 0x0 : 0x8;
        codes.push_back(code);
    }
    Bytes climb = GWSample::write({}, Pcm(codes.size()));
    for (std::size_t i = 0; i < codes.size(); i += 2)
        climb[GWSample::k_headerBytes + i / 2] = static_cast<std::uint8_t>(codes[i] << 4 | codes[i + 1]);
    const Pcm walked = decode("a.gwsample", climb);
    ASSERT_EQ(walked.size(), codes.size());
    EXPECT_THAT(std::vector(walked.begin(), walked.begin() + 11),
                ElementsAre(11, 41, 104, 240, 533, 1164, 2521, 5431, 11667, 25039, 32767));
    EXPECT_EQ(largestDifference(decodedElsewhere(ByteView(climb).subspan(GWSample::k_headerBytes)), walked), 0);
}

TEST_F(Decoders, GWSampleKeepsTwoChannelsApart)
{
    const Pcm tone = makeTone(313, 44100, 3000, 2);
    for (const bool joint : {false, true}) {
        const Pcm decoded = decode("a.gwsample", GWSample::write({.channels = 2}, tone, joint));
        ASSERT_EQ(decoded.size(), tone.size());
        EXPECT_LT(largestDifference(decoded, Pcm(tone.begin() + 100, tone.end()), 100), 200);
    }
}

TEST_F(Decoders, GWSampleCountsWholeFramesAndJoinsOnlyTwoChannels)
{
    const Bytes file = GWSample::write({}, makeTone(313, 44100, 1000));
    const Pcm plain = decode("a.gwsample", file);
    EXPECT_EQ(decode("a.gwsample", changed(file, 8, {0, 0, 0, GWSample::k_jointStereo})), plain);
    EXPECT_EQ(decode("a.gwsample", changed(file, 4, {0, 0, 0, 7})), Pcm(plain.begin(), plain.begin() + 3));

    const Bytes stereo = GWSample::write({.channels = 2}, makeTone(313, 44100, 1000, 2));
    EXPECT_EQ(decode("a.gwsample", changed(stereo, 4, {0, 0, 0, 11})).size(), 4u);
}

// Only the lowest three bits of the flags count: a loop, and a second channel. The loop is read as its start and then
// its length.
TEST_F(Decoders, GWSampleHeaderSaysHowItPlays)
{
    using Loop = std::optional<std::pair<int, int>>;
    for (const auto& [flags, loop, channels] : {
             std::tuple<std::uint8_t, Loop, int>{0x01, {{5, 40}}, 1},
             {0x02, std::nullopt, 1},
             {0xF0, std::nullopt, 1},
             {0x05, {{5, 40}}, 2},
             {0x0E, std::nullopt, 2},
         }) {
        BigEndianWriter file;
        for (const int value : {4, 400, int{flags}, 8000, 5, 40})
            file.writeInt32(value);
        file.writeBytes(Bytes(100, 0x17));
        const FSample sample(makeMemoryFile("a.gwsample", file.take()));
        const FSampleFormat format = sample.format();
        EXPECT_EQ(format.loop ? Loop(std::pair(format.loop->start, format.loop->length)) : std::nullopt, loop)
            << +flags;
        EXPECT_EQ(format.channels, channels) << +flags;
        EXPECT_EQ(sample.lengthMs(), 200 / channels / 8) << +flags;
    }
}

TEST_F(Decoders, GWSampleHoldsAtEitherEndOfTheScale)
{
    // Codes of the largest step, all up or all down, reach full scale in a few dozen samples and stay there.
    const Bytes file = GWSample::write({}, Pcm(200));
    for (const auto& [code, end] : {std::pair{0x77, 32767}, {0xFF, -32768}}) {
        Bytes codes = file;
        std::fill(codes.begin() + GWSample::k_headerBytes, codes.end(), code);
        const Pcm decoded = decode("a.gwsample", codes);
        EXPECT_THAT(Pcm(decoded.begin() + 100, decoded.end()), Each(end)) << code;
    }

    // Joined channels make their sum and difference, each held at full scale too.
    const Bytes stereo = GWSample::write({.channels = 2}, Pcm(400), true);
    for (const auto& [code, left, right] : {std::tuple{0x77, 32767, 0}, {0xFF, -32768, 0}, {0x7F, -1, 32767}}) {
        Bytes codes = stereo;
        std::fill(codes.begin() + GWSample::k_headerBytes, codes.end(), code);
        const Pcm decoded = decode("a.gwsample", codes);
        EXPECT_THAT(std::vector(decoded.end() - 2, decoded.end()), ElementsAre(left, right)) << code;
    }
}

TEST_F(Decoders, VorbisMatchesOggdec)
{
    const std::string manyPages = "-c note=" + std::string(70000, 'x');
    for (const auto& [options, frames, channels] :
         {std::tuple<std::string, int, int>{"", 4410, 1}, {"", 60000, 2}, {manyPages, 4410, 2}}) {
        const Pcm decoded = decode("a.vorbis", vorbis(options, frames, channels));
        EXPECT_EQ(decoded.size(), frames * channels);
        EXPECT_LE(largestDifference(reference("oggdec -Q -R -o reference.raw out"), decoded), 2);
    }
}

TEST_F(Decoders, VorbisLevelsAreTheLibrarysCutToSixteenBits)
{
    // Each float of the library, scaled by 32767, cut toward zero and held to 16 bits.
    const auto levels = [](Bytes file) {
        FOggReadState reader(makeMemoryStream(std::move(file)));
        vorbis_info info;
        vorbis_comment comments;
        vorbis_info_init(&info);
        vorbis_comment_init(&comments);
        for (int header = 0; header < 3; ++header)
            vorbis_synthesis_headerin(&info, &comments, reader.nextPacket());
        vorbis_dsp_state synthesis;
        vorbis_block block;
        vorbis_synthesis_init(&synthesis, &info);
        vorbis_block_init(&synthesis, &block);
        Pcm heard;
        while (ogg_packet* packet = reader.nextPacket()) {
            if (vorbis_synthesis(&block, packet) == 0)
                vorbis_synthesis_blockin(&synthesis, &block);
            float** channels = nullptr;
            while (const int frames = vorbis_synthesis_pcmout(&synthesis, &channels)) {
                for (int frame = 0; frame < frames; ++frame) {
                    for (int channel = 0; channel < info.channels; ++channel) {
                        const float level = std::clamp(channels[channel][frame] * 32767, -32768.0f, 32767.0f);
                        heard.push_back(static_cast<std::int16_t>(level));
                    }
                }
                vorbis_synthesis_read(&synthesis, frames);
            }
        }
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&synthesis);
        vorbis_comment_clear(&comments);
        vorbis_info_clear(&info);
        return heard;
    };
    Pcm square(22050);
    for (std::size_t i = 0; i < square.size(); ++i)
        square[i] = i / 50 % 2 ? 32767 : -32768;
    for (const Bytes& file : {vorbis("", 4410, 2), encode("oggenc -Q -o out in.wav", 22050, square)})
        EXPECT_EQ(decode("a.vorbis", file), levels(file));
}

TEST_F(Decoders, VorbisClipsWhatOvershootsFullScale)
{
    // A square wave at full scale rings past it when it is decoded.
    Pcm square(22050);
    for (std::size_t i = 0; i < square.size(); ++i)
        square[i] = i / 50 % 2 ? 32767 : -32768;
    const Pcm decoded = decode("a.vorbis", encode("oggenc -Q -o out in.wav", 22050, square));
    EXPECT_EQ(*std::ranges::max_element(decoded), 32767);
    EXPECT_EQ(*std::ranges::min_element(decoded), -32768);
    EXPECT_GT(std::ranges::count(decoded, -32768), 100);
}

TEST_F(Decoders, SpeexMatchesSpeexdecAndFadesOut)
{
    for (const auto& [options, rate, channels] :
         {std::tuple{"-n", 8000, 1}, {"-w --nframes 3 --vbr", 16000, 1}, {"-u", 32000, 1}, {"-w", 16000, 2}}) {
        const Pcm decoded =
            decode("a.speex", encode(fmt::format("speexenc {} in.wav out", options), rate, rate / 2, channels));
        // The tool drops the codec's delay from the start, and the padding from the end.
        Pcm expected = reference("speexdec out reference.raw");
        ASSERT_GE(decoded.size(), expected.size());
        EXPECT_LE(decoded.size(), expected.size() + rate / 25 * channels);
        expected.resize(expected.size() - 100);
        int best = INT_MAX;
        for (int delay = 0; delay < 1200 && best > 0; delay += channels)
            best = std::min(best, largestDifference(decoded, expected, delay));
        EXPECT_EQ(best, 0) << options;
        EXPECT_LE(std::abs(decoded.back()), 327);
    }
}

TEST_F(Decoders, SpeechFadesOutOverItsLastHundredthSteps)
{
    const Bytes file = encode("speexenc -n in.wav out", 8000, 4000);
    const Pcm faded = decode("a.speex", file);
    const Pcm raw = FAudioSpeexModule::openDecoder(makeMemoryStream(file))->FSampleDecoder::decodeWhole();
    ASSERT_EQ(faded.size(), raw.size());
    EXPECT_EQ(faded.size() % 160, 0u);
    const std::size_t fadeStart = raw.size() - 99;
    EXPECT_EQ(largestDifference(Pcm(raw.begin(), raw.begin() + fadeStart), faded), 0);
    for (int share = 99; share >= 1; --share) {
        const std::size_t at = raw.size() - share;
        EXPECT_EQ(faded[at], raw[at] * share / 100) << share;
    }
}

TEST_F(Decoders, StreamChunksAreOfTheirFormatsSize)
{
    const auto chunks = [](const auto& openDecoder, const Bytes& file) {
        const std::unique_ptr<FSampleDecoder> decoder = openDecoder(makeMemoryStream(file));
        std::vector<std::size_t> sizes;
        for (Pcm chunk; decoder->decodeChunk(chunk); chunk.clear())
            sizes.push_back(chunk.size() / decoder->format().channels);
        return sizes;
    };
    // At least half a second, and 16384 frames; the last chunk holds the rest.
    const auto adpcm = [&](int rate, int frames) {
        return chunks(FAudioGWSampleModule::openDecoder, GWSample::write({.sampleRate = rate}, Pcm(frames)));
    };
    EXPECT_THAT(adpcm(22050, 40000), ElementsAre(16384, 16384, 7232));
    EXPECT_THAT(adpcm(48000, 50000), ElementsAre(24000, 24000, 2000));
    EXPECT_THAT(adpcm(32774, 40000), ElementsAre(16387, 16387, 7226));

    // Whole packets, until a chunk holds as many samples, of both channels together, as the rate.
    const std::vector<std::size_t> music =
        chunks(FAudioVorbisModule::openDecoder, encode("oggenc -Q -o out in.wav", 44100, 100000, 2));
    ASSERT_GT(music.size(), 2u);
    EXPECT_THAT(std::span(music).first(music.size() - 1), Each(AllOf(Ge(22050u), Le(22050u + 2048))));
    const std::vector<std::size_t> speech =
        chunks(FAudioSpeexModule::openDecoder, encode("speexenc in.wav out", 8000, 20000));
    ASSERT_GT(speech.size(), 2u);
    EXPECT_THAT(std::span(speech).first(speech.size() - 1), Each(8000));
}

TEST_F(Decoders, StreamedEqualsWhole)
{
    const FSampleFormat looping{.channels = 2, .sampleRate = 48000, .loop = {{30000, 20001}}};
    const std::pair<const char*, Bytes> files[] = {
        {"odd.gwsample", GWSample::write({.sampleRate = 32774}, makeTone(313, 32774, 50001))},
        {"loop.gwsample", GWSample::write(looping, makeTone(313, 48000, 60000, 2), true)},
        {"once.vorbis", vorbis("", 40000, 2)},
        {"loop.vorbis", vorbis("-c loopstart=0 -c looplength=999999", 30000)},
        {"long.speex", encode("speexenc -w in.wav out", 16000, 50000)},
    };
    for (const auto& [name, file] : files) {
        const Pcm whole = play(name, file, 0, 3000);
        EXPECT_THAT(whole, testing::Contains(testing::Gt(5000)));
        EXPECT_EQ(largestDifference(whole, play(name, file, FAsset::k_streamed, 3000)), 0) << name;
    }
}

TEST_F(Decoders, LoopCommentsLoopToTheFrame)
{
    const Bytes file = encode("oggenc -Q -o out in.wav -c loopstart=1000 -c looplength=5000 -c length=9", 44100, 8000);
    for (const unsigned flags : {0u, +FAsset::k_streamed}) {
        const Pcm heard = play("a.vorbis", file, flags, 500);
        EXPECT_EQ(largestDifference(heard, Pcm(heard.begin() + 1000, heard.end()), 6000), 0);
        EXPECT_GT(largestDifference(heard, heard, 5001), 100);
    }
    EXPECT_EQ(FSample(makeMemoryFile("a.vorbis", file)).lengthMs(), 9);
}

TEST_F(Decoders, LoopCommentsAreReadAsTheirKeysSay)
{
    using Loop = std::optional<std::pair<int, int>>;
    struct Case {
        const char* comments;
        Loop loop;
        int lengthMs;
    };
    for (const auto& [comments, loop, lengthMs] : {
             Case{"-c loopstart= -c looplength=5", {{0, 5}}, 0},
             Case{"-c loopstart=000001000 -c looplength=5 -c length=123456789", {{1000, 5}}, 123456789},
             Case{"-c 'loopstart= +12x' -c looplength=-4 -c length=7.9", {{12, -4}}, 7},
             Case{"-c LOOPSTART=3 -c Length=2", std::nullopt, 0},
             Case{"-c loopstart=1 -c looplength=2 -c length=3 -c loopstart=4 -c length=5", {{4, 2}}, 5},
         }) {
        const FSample sample(makeMemoryFile("a.vorbis", vorbis(comments)));
        const std::optional<FSampleFormat::Loop> read = sample.format().loop;
        const Loop heard = read ? Loop(std::pair(read->start, read->length)) : std::nullopt;
        EXPECT_EQ(heard, loop) << comments;
        EXPECT_EQ(sample.lengthMs(), lengthMs) << comments;
    }
}

TEST_F(Decoders, RecordGivesTheLengthUntilTheDecoderKnowsIt)
{
    const Bytes record{0, 0, 0x04, 0xD2};
    for (const auto& [name, file, lengthMs] : {
             std::tuple<const char*, Bytes, int>{"a.speex", encode("speexenc in.wav out", 8000, 4000), 1234},
             {"a.vorbis", vorbis(""), 1234},
             {"a.vorbis", vorbis("-c length=77"), 77},
             {"a.gwsample", GWSample::write({}, Pcm(4410)), 100},
         }) {
        for (const unsigned flags : {0u, +FAsset::k_streamed}) {
            const auto sample = sampleOf(name, file, flags);
            BigEndianReader reader(record);
            sample->readRecordData(reader);
            sample->ensureLoaded();
            EXPECT_EQ(sample->lengthMs(), lengthMs) << name << " " << flags;
        }
    }
}

TEST_F(Decoders, SpeechHeaderSaysHowItsPacketsAreRead)
{
    // The header may promise more frames to a packet than its bits hold; those that are not there are not made up.
    // And a packet that it counts among the extra headers is no sound.
    const Bytes speech = encode("speexenc in.wav out", 8000, 4000);
    const Pcm plain = decode("a.speex", speech);
    constexpr int framesPerPacket = 64, extraHeaders = 68;
    EXPECT_EQ(decode("a.speex", withPageByte(speech, 0, framesPerPacket, 3)), plain);
    EXPECT_EQ(decode("a.speex", withPageByte(speech, 0, extraHeaders, 1)).size(), plain.size() - 160);
}

TEST_F(Decoders, FindsItsStreamAmongOthers)
{
    const Bytes music = vorbis("-s 1");
    const Bytes speech = encode("speexenc in.wav out", 8000, 4000);
    Bytes both = speech;
    both.insert(both.end(), music.begin(), music.end());
    EXPECT_EQ(decode("a.vorbis", both), decode("a.vorbis", music));
    Bytes other = music;
    other.insert(other.end(), speech.begin(), speech.end());
    EXPECT_EQ(decode("a.speex", other), decode("a.speex", speech));
}

TEST_F(Decoders, DamagedFileIsAFailureThatNamesIt)
{
    const Bytes adpcm = GWSample::write({}, Pcm(100));
    const Bytes music = vorbis("");
    const Bytes speech = encode("speexenc in.wav out", 8000, 4000);
    const std::tuple<const char*, Bytes, const char*> cases[] = {
        {"a.wav", adpcm, "Video? a.wav"},
        {"a.gwsample", changed(adpcm, 3, {5}), "version (5) == 4)"},
        {"a.gwsample", changed(adpcm, 3, {3}), "version (3) == 4)"},
        {"a.gwsample", changed(adpcm, 4, {0xFF}), "No more bytes"},
        {"a.gwsample", changed(adpcm, 14, {0, 9}), "sample rate (9)"},
        {"a.vorbis", {}, "Header read: stream done"},
        {"a.vorbis", Bytes(music.begin(), music.begin() + 900), "Header read: stream done"},
        {"a.vorbis", speech, "Does not have Vorbis initialized"},
        {"a.vorbis", changed(music, 300, {1, 2, 3}), "Error parsing Vorbis stream headers"},
        {"a.vorbis", withPageByte(music, 1, 0, 5), "Could not get Vorbis headers"},
        {"a.vorbis", vorbis("", 4000, 3), "channel count (3)"},
        {"a.vorbis", vorbis("-c looplength=5"), "Corrupted tags"},
        {"a.vorbis", vorbis("-c loopstart=5"), "Corrupted tags"},
        {"a.vorbis", vorbis("-c loopstart=0000000001 -c looplength=5"), "Invalid comment length"},
        {"a.speex", music, "Does not have Speex initialized"},
        {"a.speex", withPageByte(speech, 0, 28, 2), "Unknown Speex version (2)"},
        {"a.speex", withPageByte(speech, 0, 40, 3), "Unknown Speex mode (3)"},
        {"a.speex", withPageByte(speech, 0, 44, 9), "Invalid bitstream version (4 == 9)"},
        {"a.speex", withPageByte(speech, 0, 48, 3), "channel count (3)"},
        // Narrowband, in a mode that does not exist.
        {"a.speex", withPageByte(speech, 2, 0, 0b0'1001'000), "Decoding error: -2"},
    };
    for (const auto& test : cases) {
        const auto load = [&] { decode(std::get<0>(test), std::get<1>(test)); };
        EXPECT_THAT(load, failsWith(std::get<0>(test)));
        EXPECT_THAT(load, failsWith(std::get<2>(test)));
    }
}

TEST_F(Decoders, CutOrScrambledFilesDecodeOrFailUnderTheirNames)
{
    // Every length of each file, and a thousand scramblings that keep the Ogg pages whole; the sanitizers watch
    // for what a failure would hide.
    const std::pair<const char*, Bytes> files[] = {
        {"hurt.gwsample", GWSample::write({.channels = 2, .loop = {{5, 50}}}, makeTone(313, 44100, 301, 2), true)},
        {"hurt.vorbis", vorbis("-c loopstart=10 -c looplength=100", 600, 2)},
        {"hurt.speex", encode("speexenc in.wav out", 8000, 600)},
    };
    for (const auto& [name, good] : files) {
        const std::string_view kind(name);
        const auto load = [&](const Bytes& file) {
            for (const unsigned flags : {0u, +FAsset::k_streamed}) {
                try {
                    play(name, file, flags, 30);
                } catch (const FDebug::LoomcraftException& failure) {
                    ASSERT_THAT(failure.what(), testing::HasSubstr(name));
                }
            }
        };
        EXPECT_FALSE(decode(name, good).empty());
        for (std::size_t length = 0; length < good.size(); ++length)
            load(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
        std::minstd_rand random(1);
        for (int round = 0; round < 1000; ++round) {
            Bytes file = good;
            for (int changes = 1 + round % 3; changes > 0; --changes)
                file[random() % file.size()] = static_cast<std::uint8_t>(random() % 4 ? random() : 0xFF);
            load(kind.ends_with(".gwsample") ? file : withChecksums(file));
        }
    }
}

} // namespace
