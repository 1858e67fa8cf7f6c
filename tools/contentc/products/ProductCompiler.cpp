#include "contentc/products/ProductCompiler.h"

#include "contentc/Project.h"
#include "contentc/art/Jpeg.h"
#include "contentc/banks/Wording.h"
#include "contentc/products/Illustrations.h"
#include "contentc/products/ScriptDealer.h"
#include "contentc/sound/Sound.h"
#include "framework/core/FString.h"
#include "framework/media/video/TheoraWriter.h"
#include "game/model/products/ProductFiles.h"

#include <cmath>

namespace contentc {
namespace {

/// The shape of a product widget, larger than it is ever shown, and in whole Theora blocks.
constexpr FSize k_pictureSize{288, 240};
constexpr int k_filmFramesPerSecond = 20;
constexpr int k_firstPackageId = 900'001;
constexpr std::size_t k_prizesPerPackage = 3;

class ProductCompiler {
public:
    explicit ProductCompiler(Project& project) : m_project(project), m_kit(&project.kit()) {}

    void plan()
    {
        const Nodes lines = m_project.sources().read(m_project.sources().files("products"), &m_project.kitScope());
        m_kit.addDefinitions(lines, m_project.sources());
        for (const Node& line : lines) {
            if (line.keyword == "shelf")
                readShelf(line);
            else if (!listHolds("defs script", line.keyword))
                line.fail("unknown keyword '{}'", line.keyword);
        }
        for (const Node& line : lines)
            if (line.keyword == "script")
                readScript(ScriptRecipe::read(line));
        addDatabase();
    }

private:
    struct Entry {
        Product product;
        Localized name;
        const Node* source;
    };

    void readShelf(const Node& shelf)
    {
        shelf.expect(2, 2);
        int id = shelf.integer(1);
        for (const Node& line : shelf.children) {
            line.expect(1, 1);
            const Localized description = readWording(line.child("description"), {});
            Entry entry{.name = readWording(line.child("name"), {}), .source = &line};
            checkForGaps(line, entry.name);
            checkForGaps(line, description);
            entry.product.id = id++;
            const double price = line.number(0);
            // The game shows and checks a price to the cent, so that a third decimal would be rounded unseen.
            if (std::abs(price * 100 - std::round(price * 100)) > 1e-6)
                line.fail("'{}' is not in dollars and cents: write a price such as 3.49 or 250", line.word(0));
            entry.product.price = static_cast<float>(price);
            entry.product.category = readCategory(shelf, shelf.word(0));
            entry.product.descriptions = {FString::fromUtf8(description.english),
                                          FString::fromUtf8(description.french)};
            if (entry.product.price <= 0)
                line.fail("a price is above 0");
            m_catalogue.push_back(makeHandle<Product>(entry.product));
            add(std::move(entry));
        }
    }

    void add(Entry entry)
    {
        const Node& line = *entry.source;
        const Product& product = entry.product;
        planPicture(line.child("picture"), product.mediaFile(".jpg"));
        planSpeech(m_project,
                   {spokenWording(line.child("description"), {}), "host", line.where, product.mediaFile(".speex")});
        if (const Node* film = line.findChild("film"))
            planFilm(*film, product.mediaFile(".theora"));
        if (const Node* jingle = line.findChild("music"))
            planSound(m_project, *jingle, product.mediaFile(".vorbis"));
        if (!m_entries.emplace(product.id, entry).second)
            line.fail("the id {} is taken: shelves overlap", product.id);
    }

    std::string documentOf(const Node& drawing) const
    {
        return m_kit.document(markupOf(drawing.children, m_project.sources()), FRect::at({}, k_pictureSize),
                              drawing.where, drawing.children);
    }

    void planPicture(const Node& picture, const std::string& name)
    {
        const std::string document = documentOf(picture);
        m_project.jobs().add(
            {.name = name,
             .recipe = "product picture 1",
             .inputs = {document, std::string(illustrationSet())},
             .where = picture.where,
             .run = [=, where = picture.where](auto&) {
                 return Output{{name, encodeJpeg(renderSvg(withIllustrations(document, where), k_pictureSize))}};
             }});
    }

    void planFilm(const Node& film, const std::string& name)
    {
        std::vector<std::string> frames;
        frames.reserve(film.children.size());
        for (const Node& frame : film.children)
            frames.push_back(documentOf(frame));
        Job job{.name = name, .recipe = "product film 1", .inputs = frames, .where = film.where};
        job.inputs.emplace_back(illustrationSet());
        job.run = [=, where = film.where](auto&) {
            const auto draw = [&](int frame) {
                return renderSvg(withIllustrations(frames.at(frame), where), k_pictureSize);
            };
            const auto count = static_cast<int>(frames.size());
            return Output{
                {name, writeTheora({.size = k_pictureSize, .framesPerSecond = k_filmFramesPerSecond}, count, draw)}};
        };
        m_project.jobs().add(std::move(job));
    }

    /// In the final, the first prize of each package stands for all three.
    ProductList asPlayed(const ScriptRecipe& recipe, ProductList products) const
    {
        if (recipe.script != k_scriptFinale)
            return products;
        for (std::size_t first = 0; first + k_prizesPerPackage <= products.size(); first += k_prizesPerPackage) {
            const auto package = makeHandle<Product>(*products[first]);
            package->category = k_categoryPackage;
            package->price = 0;
            for (const ProductRef& prize : std::span(products).subspan(first, k_prizesPerPackage))
                package->price += static_cast<float>(prize->roundedPrice());
            products[first] = package;
        }
        return products;
    }

    void readScript(const ScriptRecipe& recipe)
    {
        const auto fits = [&](const ProductList& products) {
            const auto verdict = fitsScriptRule(recipe.script, recipe.line, asPlayed(recipe, products));
            if (!verdict)
                recipe.where.fail("the game has no rule for this line of its script");
            return *verdict;
        };
        const std::vector<ProductList> dealt = dealScript(recipe, m_catalogue, fits);
        std::vector<ProductFiles::ScriptEntry>& entries = m_scripts[recipe.script];
        entries.resize(std::max(entries.size(), dealt.size()));
        for (std::size_t index = 0; index < dealt.size(); ++index)
            for (const ProductRef& product : asPlayed(recipe, dealt[index]))
                entries[index][recipe.line].push_back(product->category == k_categoryPackage ? addPackage(*product)
                                                                                             : product->id);
    }

    int addPackage(const Product& package)
    {
        Entry entry = m_entries.at(package.id);
        entry.product = package;
        entry.product.id = m_nextPackageId;
        add(std::move(entry));
        return m_nextPackageId++;
    }

    void addDatabase()
    {
        JobGraph& jobs = m_project.jobs();
        jobs.addFile(
            {std::string(ProductFiles::k_versionFile), toBytes(asBytes(std::to_string(ProductFiles::k_version)))});
        for (const Language language : k_languages) {
            std::vector<Product> products;
            for (const auto& [id, entry] : m_entries)
                products.emplace_back(entry.product).name = FString::fromUtf8(entry.name.in(language));
            jobs.addFile({ProductFiles::recordFile(0), ProductFiles::writeRecords(products), archiveOf(language)});
        }
        for (const auto& [script, entries] : m_scripts)
            jobs.addFile({ProductFiles::scriptFile(script), toBytes(asBytes(ProductFiles::writeScript(entries)))});
    }

    Project& m_project;
    SvgKit m_kit;
    std::map<int, Entry> m_entries;
    ProductList m_catalogue;
    std::map<ProductScript, std::vector<ProductFiles::ScriptEntry>> m_scripts;
    int m_nextPackageId = k_firstPackageId;
};

} // namespace

void planProducts(Project& project)
{
    ProductCompiler(project).plan();
}

} // namespace contentc
