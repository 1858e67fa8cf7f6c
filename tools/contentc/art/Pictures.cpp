#include "contentc/art/Pictures.h"

#include "contentc/art/Jpeg.h"
#include "contentc/art/Lettering.h"
#include "contentc/art/Svg.h"
#include "framework/files/ByteReader.h"
#include "framework/files/ByteWriter.h"
#include "framework/files/FDigest.h"
#include "framework/media/image/ImageWriters.h"
#include "framework/media/video/GWVideoWriter.h"
#include "framework/media/video/TheoraWriter.h"

#include <algorithm>

namespace contentc {
namespace {

constexpr int k_leastJpegPixels = 200 * 200;

struct Edition {
    Language language;
    Archive archive;
};

std::vector<Edition> editions(bool languagesDiffer)
{
    if (languagesDiffer)
        return {{Language::k_english, Archive::k_english}, {Language::k_french, Archive::k_french}};
    return {{Language::k_english, Archive::k_main}};
}

bool isBlank(const Bitmap& picture)
{
    return std::ranges::all_of(picture.pixels, [](FColor pixel) { return pixel.a == 0; });
}

bool suitsJpeg(const Bitmap& picture)
{
    return std::ssize(picture.pixels) >= k_leastJpegPixels &&
           std::ranges::all_of(picture.pixels, [](FColor pixel) { return pixel.a == 255; });
}

FRect visibleInAny(const std::vector<Bitmap>& pictures)
{
    FRect all = pictures.front().visibleArea();
    for (const Bitmap& picture : pictures) {
        const FRect one = picture.visibleArea();
        all = {std::min(all.left, one.left), std::min(all.top, one.top), std::max(all.right, one.right),
               std::max(all.bottom, one.bottom)};
    }
    return all;
}

OutputFile areaNote(const FRect& area)
{
    BigEndianWriter writer;
    for (const int edge : {area.left, area.top, area.right, area.bottom})
        writer.writeInt32(edge);
    return {"area", writer.take(), Archive::k_none};
}

FRect scaled(const FRect& area, int factor)
{
    return {area.left * factor, area.top * factor, area.right * factor, area.bottom * factor};
}

/// The smallest rectangle that holds `area` when it is scaled.
FRect shrunk(const FRect& area, int factor)
{
    const auto roundedUp = [factor](int edge) { return (edge + factor - 1) / factor; };
    return {area.left / factor, area.top / factor, roundedUp(area.right), roundedUp(area.bottom)};
}

Output makePicture(const PictureRecipe& recipe, const std::string& stem)
{
    for (const Language language : k_languages)
        checkLettering(recipe.document.in(language), language, recipe.where);
    const std::vector<Edition> wanted = editions(recipe.document.differs());
    std::vector<Bitmap> pictures;
    for (const Edition& edition : wanted) {
        pictures.push_back(renderSvg(recipe.document.in(edition.language), scaled(recipe.area, recipe.detail).size()));
        if (isBlank(pictures.back()))
            recipe.where.fail("the picture comes out empty: nothing is drawn from {},{} to {},{}", recipe.area.left,
                              recipe.area.top, recipe.area.right, recipe.area.bottom);
    }
    const FRect kept =
        recipe.cropToInk ? shrunk(visibleInAny(pictures), recipe.detail) : FRect::at({}, recipe.area.size());
    for (Bitmap& picture : pictures)
        picture = picture.cropped(scaled(kept, recipe.detail));

    const bool asJpeg = std::ranges::all_of(pictures, suitsJpeg);
    Output output;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        output.push_back({stem + (asJpeg ? ".jpg" : ".png"),
                          asJpeg ? encodeJpeg(pictures[i]) : writeTrimmedPng(withBledEdges(pictures[i])),
                          wanted[i].archive});
    }
    output.push_back(areaNote(kept.movedBy(recipe.area.topLeft())));
    return output;
}

Bytes encodeVideo(const VideoRecipe& recipe, Language language)
{
    for (const Localized& frame : recipe.frames)
        for (const Language written : k_languages)
            checkLettering(frame.in(written), written, recipe.where);
    bool anythingDrawn = false;
    const auto draw = [&](int frame) {
        Bitmap picture = renderSvg(recipe.frames[static_cast<std::size_t>(frame)].in(language), recipe.size);
        anythingDrawn = anythingDrawn || !isBlank(picture);
        return picture;
    };

    const auto frameCount = static_cast<int>(recipe.frames.size());
    Bytes file;
    if (recipe.format == VideoRecipe::k_theora) {
        file = writeTheora({.size = recipe.size, .framesPerSecond = recipe.framesPerSecond}, frameCount, draw);
    } else {
        GWVideoWriter writer(recipe.framesPerSecond);
        for (int frame = 0; frame < frameCount; ++frame)
            writer.addFrame(withBledEdges(draw(frame)));
        file = writer.finish();
    }
    if (!anythingDrawn)
        recipe.where.fail("every frame comes out empty");
    return file;
}

} // namespace

Bitmap withBledEdges(Bitmap picture)
{
    const Bitmap source = picture;
    const FRect whole = FRect::at({}, picture.size);
    const FRect visible = picture.visibleArea(1);
    for (int y = visible.top; y < visible.bottom; ++y) {
        for (int x = visible.left; x < visible.right; ++x) {
            FColor strongest = source.at(x, y);
            if (strongest.a != 0)
                continue;
            for (const FPoint step : {FPoint{-1, 0}, FPoint{1, 0}, FPoint{0, -1}, FPoint{0, 1}}) {
                if (const FPoint near = FPoint{x, y} + step; whole.contains(near))
                    strongest = std::ranges::max(strongest, source.at(near.x, near.y), {}, &FColor::a);
            }
            picture.at(x, y) = strongest.withAlpha(0);
        }
    }
    return picture;
}

JobId planPicture(JobGraph& jobs, PictureRecipe recipe)
{
    Job job{.recipe = "picture 2",
            .inputs = {recipe.document.english, recipe.document.french, recipe.cropToInk ? "cropped" : "whole",
                       std::to_string(recipe.detail)},
            .where = recipe.where};
    job.name = nameByContent("pictures", job.inputs);
    job.run = [recipe = std::move(recipe), stem = job.name](const auto&) { return makePicture(recipe, stem); };
    return jobs.add(std::move(job));
}

FRect pictureArea(const Output& picture)
{
    BigEndianReader reader(picture.back().content);
    return {reader.readInt(), reader.readInt(), reader.readInt(), reader.readInt()};
}

JobId planVideo(JobGraph& jobs, VideoRecipe recipe)
{
    Job job{.recipe = "video 2", .inputs = {std::to_string(recipe.framesPerSecond)}, .where = recipe.where};
    for (const Localized& frame : recipe.frames)
        job.inputs.insert(job.inputs.end(), {frame.english, frame.differs() ? frame.french : ""});
    job.name = nameByContent("videos", job.inputs) + (recipe.format == VideoRecipe::k_theora ? ".theora" : ".gwvideo");
    job.run = [recipe = std::move(recipe), name = job.name](const auto&) {
        Output output;
        for (const Edition& edition : editions(std::ranges::any_of(recipe.frames, &Localized::differs)))
            output.push_back({name, encodeVideo(recipe, edition.language), edition.archive});
        return output;
    };
    return jobs.add(std::move(job));
}

std::string nameByContent(std::string_view folder, const std::vector<std::string>& inputs)
{
    FDigest digest;
    for (const std::string& input : inputs)
        digest.add(input).add("\n");
    return fmt::format("{}/{}", folder, hexDigits(digest.final()).substr(0, 12));
}

} // namespace contentc
