#include "contentc/banks/BankFile.h"

#include "contentc/art/Fonts.h"
#include "contentc/art/Pictures.h"
#include "contentc/banks/Wording.h"
#include "framework/core/FString.h"

#include <algorithm>

namespace contentc {
namespace {

/// A line is higher than its letters, so a label may be this much lower than its lines.
constexpr int k_spareLeadingPercent = 15;

/// What the job needs of a bank. It outlives the reading.
struct BankFile {
    std::string name;
    ScreenFile::Bank records;
    std::vector<Bank::Text> texts;
    std::vector<TextFit> fits;
    std::map<ObjectId, JobId> madeBy;

    Bytes write(Language language) const
    {
        ScreenFile::Bank whole = records;
        for (const Bank::Text& text : texts)
            whole.texts.push_back({text.id, text.name, {text.words.in(language)}});
        return ScreenFile::write(whole);
    }
};

/// Calls `visit` for the images that lie wherever their pictures were drawn.
void forUnplacedImages(ScreenFile::Container& parent, const std::function<void(FRect&, ObjectId)>& visit)
{
    for (ScreenFile::Widget& widget : parent.children) {
        if (auto* container = std::get_if<ScreenFile::Container>(&widget.part))
            forUnplacedImages(*container, visit);
        else if (auto* image = std::get_if<ScreenFile::Image>(&widget.part);
                 image && image->image && widget.rect == FRect{})
            visit(widget.rect, image->image);
    }
}

FSize measure(FFont& font, const std::wstring& text, const TextFit& fit)
{
    if (!fit.wraps)
        return font.measureText(text);
    FSize size;
    for (const FTextLine& line : font.layoutLines(text, {fit.room.width})) {
        size.width = std::max(size.width, font.measureText(line.text).width);
        size.height += font.getLineHeight();
    }
    return size;
}

void checkFit(const TextFit& fit, FFont& font, const std::string& words)
{
    const std::wstring text = FString::fromUtf8(words);
    for (const wchar_t letter : text) {
        if (letter == L'\n' && !fit.wraps)
            fit.where.fail("only a label with the flag 'wrap' breaks lines");
        if (letter != L'\n' && !font.findGlyph(letter))
            fit.where.fail("the font lacks a glyph for '{}'", FString::toUtf8({&letter, 1}));
    }
    FSize size = measure(font, text, fit);
    size.height -= font.getLineHeight() * k_spareLeadingPercent / 100;
    if (size.width > fit.room.width || size.height > fit.room.height)
        fit.where.fail("\"{}\" overflows: it needs {} by {}, and has {} by {}", words, size.width, size.height,
                       fit.room.width, fit.room.height);
}

/// Reports all the texts that do not fit, not just the first.
void checkFits(const std::vector<TextFit>& fits, const std::map<JobId, const Output*>& outputs)
{
    std::map<JobId, FFont> fonts;
    std::string reports;
    for (const TextFit& fit : fits) {
        if (!fonts.contains(fit.font))
            fonts[fit.font].setGlyphs(nullptr, fontMetrics(*outputs.at(fit.font)));
        for (const std::string& words : std::set{fit.text.english, fit.text.french}) {
            try {
                checkFit(fit, fonts[fit.font], words);
            } catch (const SourceError& error) {
                reports += (reports.empty() ? "" : "\n") + std::string(error.what());
            }
        }
    }
    if (!reports.empty())
        throw SourceError(reports);
}

Output finish(BankFile file, const std::map<JobId, const Output*>& outputs)
{
    checkFits(file.fits, outputs);
    for (ScreenFile::Asset& asset : file.records.assets) {
        if (file.madeBy.contains(asset.id))
            asset.file = outputs.at(file.madeBy[asset.id])->front().name;
    }
    forUnplacedImages(file.records.root,
                      [&](FRect& rect, ObjectId picture) { rect = pictureArea(*outputs.at(file.madeBy.at(picture))); });

    Output output;
    for (const Language language : k_languages)
        output.push_back({file.name, file.write(language), archiveOf(language)});
    if (output[0].content == output[1].content)
        output = {{file.name, output[0].content}};
    return output;
}

} // namespace

void planBankFile(JobGraph& jobs, const Bank& bank)
{
    BankFile file{ScreenFile::fileName(bank.entry.number), bank.records, bank.texts, bank.fits, bank.madeBy};
    std::erase_if(file.fits, [](const TextFit& fit) { return hasPlaceholder(fit.text); });
    forUnplacedImages(file.records.root, [&](FRect&, ObjectId picture) {
        for (const Bank* other : bank.below) {
            if (const auto found = other->madeBy.find(picture); found != other->madeBy.end())
                file.madeBy.insert(*found);
        }
    });

    Job job{.name = file.name, .recipe = "bank 1", .where = bank.entry.where};
    for (const Language language : k_languages)
        job.inputs.emplace_back(asText(file.write(language)));
    for (const auto& [id, maker] : file.madeBy)
        job.after.push_back(maker);
    for (const TextFit& fit : file.fits) {
        job.inputs.push_back(fmt::format("{}\n{}\n{} {} {}", fit.text.english, fit.text.french, fit.room.width,
                                         fit.room.height, fit.wraps));
        job.after.push_back(fit.font);
    }
    job.run = [file = std::move(file), after = job.after](const std::vector<Output>& earlier) {
        std::map<JobId, const Output*> outputs;
        for (std::size_t i = 0; i < after.size(); ++i)
            outputs[after[i]] = &earlier[i];
        return finish(file, outputs);
    };
    jobs.add(std::move(job));
}

} // namespace contentc
