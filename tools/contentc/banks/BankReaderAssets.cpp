#include "contentc/art/Fonts.h"
#include "contentc/art/Pictures.h"
#include "contentc/banks/BankReader.h"
#include "contentc/banks/Wording.h"
#include "contentc/scene/LookPictures.h"
#include "contentc/sound/Sound.h"

#include <algorithm>

namespace contentc {
namespace {

constexpr int k_largestSide = 4096;
constexpr FSize k_cursorSize{32, 32};
constexpr int k_theoraBlock = 16;

std::vector<std::string> argumentsAfterName(const Node& line)
{
    std::vector<std::string> texts;
    for (std::size_t i = 1; i < line.arguments.size(); ++i)
        texts.push_back(line.word(i));
    return texts;
}

FSize sizeAfterName(const Node& line)
{
    const FSize size{line.integer(1), line.integer(2)};
    if (size.isEmpty() || std::max(size.width, size.height) > k_largestSide)
        line.fail("a width and a height are from 1 to {}", k_largestSide);
    return size;
}

/// With the flag `centered`, the drawing's origin is the middle of the picture.
FRect drawingArea(const Node& line, FSize size, std::string_view flags)
{
    for (std::size_t i = 3; i < line.arguments.size(); ++i) {
        if (!listHolds(flags, line.word(i)))
            line.fail("'{}' has no flag '{}' (it has: {})", line.keyword, line.word(i), flags);
    }
    return FRect::at(line.hasFlag("centered") ? FPoint{-size.width / 2, -size.height / 2} : FPoint{}, size);
}

FPoint pointOption(const Node& line, std::string_view key, FPoint fallback)
{
    const std::vector<double> point = line.numbersOption(key, {1.0 * fallback.x, 1.0 * fallback.y});
    return {static_cast<int>(point[0]), static_cast<int>(point[1])};
}

std::string jobName(JobId job)
{
    return fmt::format("job {}", static_cast<std::size_t>(job));
}

} // namespace

bool BankReader::declaresObject(const Node& line)
{
    return listHolds("text line voice sound music picture cursor frames film font skin", line.keyword);
}

BankObject BankReader::readObject(const Node& line)
{
    if (line.keyword == "text")
        return readText(line);
    if (line.keyword == "line" || line.keyword == "voice")
        return readSpoken(line);
    if (line.keyword == "sound" || line.keyword == "music")
        return readSound(line);
    if (line.keyword == "picture" || line.keyword == "cursor")
        return readPicture(line);
    if (line.keyword == "frames" || line.keyword == "film")
        return readVideo(line);
    if (line.keyword == "font")
        return readFont(line);
    if (line.keyword != "skin")
        line.fail("unknown keyword '{}'", line.keyword);
    line.expect(3, 3, "id margin font size color sound hoverSound");
    return readSkin(line, sizeAfterName(line), namedId(line));
}

BankObject BankReader::readText(const Node& line)
{
    if (line.keyword == "text")
        line.expect(1, 3, "id");
    const BankObject text{.id = namedId(line), .text = readWording(line, argumentsAfterName(line))};
    m_bank.texts.push_back({text.id, line.word(0).substr(0, ScreenFile::k_maxTextName), text.text});
    return text;
}

BankObject BankReader::readSpoken(const Node& line)
{
    const bool isShown = line.keyword == "line";
    line.expect(1, 3, isShown ? "id voiceId by" : "id by");
    BankObject spoken = isShown ? readText(line) : BankObject{};
    spoken.kind = isShown ? BankObject::k_line : BankObject::k_sample;
    const ObjectId voice = isShown ? spoken.voice = namedId(line, "voiceId") : spoken.id = namedId(line);

    const Speech speech{spokenWording(line, argumentsAfterName(line)), line.option("by", "host"), line.where};
    if (!m_preview) {
        const SoundFile file = planSpeech(m_project, speech);
        m_bank.records.assets.push_back(
            {voice, file.name, file.streamed ? FAsset::k_streamed : 0u, ScreenFile::Sample{}});
    }
    return spoken;
}

BankObject BankReader::readSound(const Node& line)
{
    if (m_preview)
        return {.kind = BankObject::k_sample};
    const ObjectId id = namedId(line);
    const SoundFile file = planSound(m_project, line);
    m_bank.records.assets.push_back({id, file.name, file.streamed ? FAsset::k_streamed : 0u, ScreenFile::Sample{}});
    return {.kind = BankObject::k_sample, .id = id};
}

BankObject BankReader::readPicture(const Node& line)
{
    const bool isCursor = line.keyword == "cursor";
    line.expect(3, isCursor ? 3 : 4, isCursor ? "id" : "id pivot");
    const FSize size = isCursor ? k_cursorSize : sizeAfterName(line);
    const FRect area = drawingArea(line, size, "centered");
    const FPoint pivot = isCursor ? FPoint{line.integer(1), line.integer(2)}
                                  : pointOption(line, "pivot", {size.width / 2, size.height / 2});

    const ObjectId id = namedId(line);
    addAsset({.id = id, .part = ScreenFile::Pixmap{.pivot = pivot}},
             planPicture(m_project.jobs(), {document(line, line.children, area), area, false, line.where}));
    return {.kind = BankObject::k_picture, .id = id, .size = size};
}

std::vector<std::pair<std::string, BankObject>> BankReader::readRendered(const Node& line)
{
    line.expect(3, 3);
    const FSize size = sizeAfterName(line);
    const std::shared_ptr<const Wardrobe> wardrobe = Wardrobe::read(m_project);
    if (!wardrobe || !listHolds("portraits items", line.word(0)))
        line.fail("only the avatars' portraits or items can be rendered");

    std::vector<std::pair<std::string, BankObject>> objects;
    for (const LookPicture& picture :
         line.word(0) == "items" ? listItemPreviews(*wardrobe) : listPortraits(*wardrobe)) {
        const ObjectId id = namedId(line);
        addAsset({.id = id, .part = ScreenFile::Pixmap{}},
                 planLookPicture(m_project.jobs(), wardrobe, picture, size, line.where));
        objects.emplace_back(picture.key, BankObject{.kind = BankObject::k_picture, .id = id, .size = size});
    }
    return objects;
}

BankObject BankReader::readVideo(const Node& line)
{
    line.expect(3, 5, "id fps");
    const bool isFilm = line.keyword == "film";
    VideoRecipe recipe{.format = isFilm ? VideoRecipe::k_theora : VideoRecipe::k_gwvideo,
                       .size = sizeAfterName(line),
                       .framesPerSecond = line.integerOption("fps", 25),
                       .where = line.where};
    const int fps = recipe.framesPerSecond;
    if (isFilm && (recipe.size.width % k_theoraBlock || recipe.size.height % k_theoraBlock || (fps != 20 && fps != 25)))
        line.fail("a film's sides are multiples of {}, and its fps= is 20 or 25", k_theoraBlock);
    if (fps < 1 || fps > 100)
        line.fail("fps= is from 1 to 100");

    const FRect area = drawingArea(line, recipe.size, "centered streamed");
    const std::string background = markupOf(line.children, m_project.sources());
    for (const Node& frame : line.children) {
        if (frame.keyword == "frame")
            recipe.frames.push_back(document(frame, frame.children, area, background));
        else if (!isDrawing(frame))
            frame.fail("unknown keyword '{}' among frames", frame.keyword);
    }
    if (recipe.frames.empty())
        line.fail("'{}' needs a line 'frame' under it", line.keyword);

    const BankObject video{.kind = BankObject::k_video, .id = namedId(line), .size = recipe.size};
    const unsigned flags = isFilm || line.hasFlag("streamed") ? FAsset::k_streamed : 0u;
    addAsset({.id = video.id, .flags = flags, .part = ScreenFile::Video{}},
             planVideo(m_project.jobs(), std::move(recipe)));
    return video;
}

BankObject BankReader::readFont(const Node& line)
{
    line.expect(3, 3, "id");
    const BankObject font{
        .kind = BankObject::k_font, .id = namedId(line), .font = planAtlas(line, line.word(1), line.number(2))};
    addAsset({.id = font.id, .part = ScreenFile::Font{}}, *font.font);
    m_bank.unnamed.emplace(jobName(*font.font), font.id);
    return font;
}

/// `font=NAME`, or `font=TYPEFACE size=N`.
BankObject BankReader::fontOf(const Node& line)
{
    const std::string& name = line.option("font");
    if (!m_typefaces.contains(name))
        return object(line, name, BankObject::k_font);
    const JobId atlas = planAtlas(line, name, line.toNumber(line.option("size")));
    const ObjectId id = share(jobName(atlas), line.where,
                              [&](ObjectId newId) { addAsset({.id = newId, .part = ScreenFile::Font{}}, atlas); });
    return {.kind = BankObject::k_font, .id = id, .font = atlas};
}

JobId BankReader::planAtlas(const Node& line, const std::string& typeface, double size)
{
    if (!m_typefaces.contains(typeface))
        line.fail("unknown typeface '{}'", typeface);
    return planFont(m_project.jobs(), *m_typefaces[typeface], size, line.where);
}

BankObject BankReader::readSkin(const Node& line, FSize size, std::optional<ObjectId> id)
{
    BankObject result{.kind = BankObject::k_skin, .size = size, .margin = line.integerOption("margin", 0)};
    const FRect area{-result.margin, -result.margin, size.width + result.margin, size.height + result.margin};
    const BankObject font = line.findOption("font") ? fontOf(line) : BankObject{};
    result.font = font.font;

    std::map<std::string, const Node*> looks;
    for (const Node& look : line.children) {
        if (look.keyword != "look" || !listHolds("normal hover pressed disabled", look.word(0)))
            look.fail("under a skin stand 'look normal', 'look hover', 'look pressed' and 'look disabled'");
        looks[look.word(0)] = &look;
    }
    if (!looks.contains("normal"))
        line.fail("'{}' needs skin=, or a line 'look normal' under it", line.keyword);

    const auto sound = [&](std::string_view key, const std::string& usual) {
        const std::string name = line.option(key, findObject(usual) ? usual : "none");
        return name == "none" ? ObjectId{} : object(line, name, BankObject::k_sample).id;
    };
    std::string content = "skin";
    const auto state = [&](const std::string& name, ObjectId soundId) {
        auto look = readLook(line, *looks[looks.contains(name) ? name : "normal"], area);
        look.font = font.id;
        look.sound = soundId;
        content += fmt::format(" {} {} {} {}", look.image, look.font, look.textColor.argb(), look.sound);
        return look;
    };
    const ScreenFile::ButtonSkin skin{.normal = state("normal", sound("sound", "clickSound")),
                                      .pressed = state("pressed", 0),
                                      .hover = state("hover", sound("hoverSound", "hoverSound")),
                                      .disabled = state("disabled", 0)};
    const auto add = [&](ObjectId newId) { m_bank.records.assets.push_back({.id = result.id = newId, .part = skin}); };
    if (id)
        add(*id);
    else
        result.id = share(content, line.where, add);
    return result;
}

ScreenFile::ButtonSkin::State BankReader::readLook(const Node& skin, const Node& look, const FRect& area)
{
    look.expect(1, 1, "color");
    return {.image = look.children.empty() ? ObjectId{} : drawPicture(look, look.children, {area}, false),
            .textColor = look.colorOption("color", skin.colorOption("color", k_white))};
}

Localized BankReader::document(const Node& line, std::span<const Node> drawing, const FRect& area,
                               std::string under) const
{
    for (const Node& part : drawing) {
        if (!isDrawing(part))
            part.fail("unknown template '{}' in a drawing", part.keyword);
    }
    under += markupOf(drawing, m_project.sources());
    return Localized::split(m_kit.document(under, area, line.where, drawing), line.where);
}

ObjectId BankReader::drawPicture(const Node& line, std::span<const Node> drawing, const Canvas& canvas, bool cropToInk)
{
    const FRect& area = canvas.area;
    if (area.isEmpty() || std::max(area.width(), area.height()) * canvas.detail > k_largestSide)
        line.fail("a width and a height are from 1 to {}", k_largestSide / canvas.detail);
    const JobId job =
        planPicture(m_project.jobs(), {document(line, drawing, area), area, cropToInk, line.where, canvas.detail});
    // An image turns about its picture's pivot. The size of a cropped picture is not known yet.
    const FPoint pivot =
        cropToInk ? FPoint() : FPoint{area.width() * canvas.detail / 2, area.height() * canvas.detail / 2};
    return share(jobName(job), line.where,
                 [&](ObjectId id) { addAsset({.id = id, .part = ScreenFile::Pixmap{.pivot = pivot}}, job); });
}

void BankReader::addAsset(ScreenFile::Asset asset, JobId job)
{
    m_bank.madeBy[asset.id] = job;
    m_bank.records.assets.push_back(std::move(asset));
}

} // namespace contentc
