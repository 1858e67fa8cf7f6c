#include "contentc/bonus/BonusCompiler.h"

#include "contentc/Project.h"
#include "contentc/banks/Wording.h"
#include "contentc/sound/Encoders.h"
#include "contentc/sound/Voices.h"
#include "framework/media/video/TheoraWriter.h"

#include <cmath>
#include <numbers>

namespace contentc {
namespace {

constexpr FSize k_filmSize{480, 272};
constexpr int k_framesPerSecond = 20;
constexpr int k_quality = 40;
/// In seconds.
constexpr double k_leadIn = .4;
constexpr double k_leadOut = 1;
constexpr double k_entrance = .5;
constexpr double k_hop = .5;

/// A drawing, which slides in `from` an offset, starting `at` a time, and may then `hop` so high.
struct Layer {
    std::string document;
    std::vector<double> from;
    double at;
    double hop;

    FPoint offsetAt(double seconds) const
    {
        const double away = std::pow(1 - std::clamp((seconds - at) / k_entrance, 0.0, 1.0), 3);
        const double lift = hop * std::abs(std::sin(seconds / k_hop * std::numbers::pi));
        return {static_cast<int>(from[0] * away), static_cast<int>(from[1] * away - lift)};
    }
};

void drawOver(Bitmap& frame, const Bitmap& layer, FPoint offset)
{
    for (int y = std::max(0, offset.y); y < frame.size.height + std::min(0, offset.y); ++y) {
        for (int x = std::max(0, offset.x); x < frame.size.width + std::min(0, offset.x); ++x) {
            const FColor top = layer.at(x - offset.x, y - offset.y);
            if (top.a == 0)
                continue;
            FColor& under = frame.at(x, y);
            const auto mix = [&](int from, int to) { return from + (to - from) * top.a / 255; };
            under = FColor::rgba(mix(under.r, top.r), mix(under.g, top.g), mix(under.b, top.b));
        }
    }
}

Bytes makeFilm(const std::vector<Layer>& layers, int frameCount)
{
    std::vector<Bitmap> pictures;
    pictures.reserve(layers.size());
    for (const Layer& layer : layers)
        pictures.push_back(renderSvg(layer.document, k_filmSize));
    return writeTheora({k_filmSize, k_framesPerSecond, k_quality}, frameCount, [&](int number) {
        Bitmap frame = pictures.front();
        for (std::size_t i = 1; i < layers.size(); ++i)
            drawOver(frame, pictures[i], layers[i].offsetAt(1.0 * number / k_framesPerSecond));
        return frame;
    });
}

/// Its second file is the number of frames that the film needs to outlast it.
JobId planSoundTrack(Project& project, const Node& video, Language language)
{
    const std::string name = fmt::format("BonusAudio{:02}.vorbis", video.integer(0));
    const std::string words = spokenWording(video.child("voice"), {}).in(language);
    const auto run = [=, where = video.where](auto&) {
        const Wave speech = speak(words, findSpeaker("host", where), language, where);
        Wave track{speech.rate};
        track.resize(speech.framesIn(k_leadIn) + speech.frames());
        track.add(speech, speech.framesIn(k_leadIn));
        const double seconds = 1.0 * track.frames() / track.rate + k_leadOut;
        const std::string frameCount = std::to_string(std::lround(seconds * k_framesPerSecond));
        return Output{{name, encodeVorbis({std::move(track)}), archiveOf(language)},
                      {"frames", toBytes(asBytes(frameCount)), Archive::k_none}};
    };
    return project.jobs().add(
        {.name = name,
         .recipe = language == Language::k_french ? "French bonus sound 2" : "English bonus sound 2",
         .inputs = {words},
         .where = video.where,
         .run = run});
}

void planFilm(Project& project, const SvgKit& kit, const Node& video, Language language)
{
    const std::string name =
        fmt::format("BonusVideo{:02}{}.theora", video.integer(0), language == Language::k_french ? ".fr" : "");
    Job job{.name = name, .recipe = "bonus film 1", .where = video.where};
    job.after = {planSoundTrack(project, video, language)};

    std::vector<Layer> layers;
    for (const Node& line : video.children) {
        if (line.keyword == "voice")
            continue;
        if (line.keyword != "layer")
            line.fail("expected 'layer' or 'voice', not '{}'", line.keyword);
        line.expect(0, 0, "from at hop");
        const std::string document =
            kit.document(markupOf(line.children, project.sources()), FRect::at({}, k_filmSize), line.where);
        const Layer& layer = layers.emplace_back(Layer{Localized::split(document, line.where).in(language),
                                                       line.numbersOption("from", {0, 0}), line.numberOption("at", 0),
                                                       line.numberOption("hop", 0)});
        job.inputs.push_back(
            fmt::format("{} {} {} {} {}", layer.from[0], layer.from[1], layer.at, layer.hop, layer.document));
    }
    if (layers.empty())
        video.fail("a video needs a line 'layer' under it");

    job.run = [=](const std::vector<Output>& earlier) {
        const Bytes& frameCount = earlier.front().back().content;
        return Output{{name, makeFilm(layers, std::stoi(std::string(asText(frameCount)))), archiveOf(language)}};
    };
    project.jobs().add(std::move(job));
}

} // namespace

void planBonusVideos(Project& project)
{
    const Nodes lines = project.sources().read(project.sources().files("bonus"), &project.kitScope());
    SvgKit kit(&project.kit());
    kit.addDefinitions(lines, project.sources());
    for (const Node& line : lines) {
        if (line.keyword == "defs")
            continue;
        if (line.keyword != "video")
            line.fail("unknown keyword '{}'", line.keyword);
        line.expect(1, 1);
        for (const Language language : k_languages)
            planFilm(project, kit, line, language);
    }
}

} // namespace contentc
