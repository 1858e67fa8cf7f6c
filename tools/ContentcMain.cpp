// The content compiler: turns the text sources in content/ into the game's archives. See docs/content.md.

#include "contentc/CommandLine.h"
#include "contentc/Compilers.h"
#include "contentc/banks/BindingWriter.h"
#include "contentc/build/Archives.h"
#include "contentc/build/SystemTools.h"
#include "contentc/preview/Preview.h"
#include "contentc/scene/ScenePreview.h"
#include "framework/core/FString.h"
#include "framework/media/image/ImageWriters.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <span>
#include <string_view>

using namespace contentc;

namespace {

constexpr std::string_view k_usage =
    "contentc [--out FOLDER] [--only COMPILER,...] [--depfile FILE --stamp FILE]\n"
    "contentc --bindings FOLDER --code FOLDER [--depfile FILE --stamp FILE]\n"
    "contentc --preview BANK,... [--out FILE] [--lang fr] [--show NAME,...] [--hide NAME,...] [--view N]\n"
    "         [--marks] [--sheet] [--folder FOLDER]\n"
    "contentc --scene WHAT,... [--out FILE] [--camera NAME] [--frame N] [--size W,H] [--turn DEGREES]\n"
    "Each also takes [--content FOLDER] [--cache FOLDER] [--threads N].\n"
    "contentc --help";

/// Makes the file of the stamp's dependencies, in the form of a makefile rule, for the build to know when to run again:
/// the sources read, the folders looked into and the others that the work depends on.
void writeDependencies(Project& project, const CommandLine& commandLine, const std::set<std::string>& others)
{
    const auto escaped = [](const std::string& path) {
        std::string text;
        for (const char letter : path)
            text += std::string(letter == ' ' || letter == '#' || letter == '\\' ? "\\" : "") + letter;
        return FString::replaceAll(text, "$", "$$");
    };
    std::string rule = escaped(commandLine.value("stamp")) + ':';
    std::set<std::string> files = project.sources().watched();
    files.insert(others.begin(), others.end());
    for (const std::string& file : files)
        rule += " \\\n  " + escaped(file);
    writeIfChanged(commandLine.value("depfile"), rule + '\n');
}

void compile(Project& project, const CommandLine& commandLine)
{
    for (const Compiler& compiler : chosenCompilers(commandLine))
        compiler.plan(project);
    buildArchives(project.jobs(), commandLine.cache(), commandLine.runOptions(),
                  commandLine.value("out", VALUVIO_BINARY_FOLDER));
    if (commandLine.has("depfile"))
        writeDependencies(project, commandLine, systemToolFiles());
}

/// The bindings include the headers of the code by their paths, which change when one is added, moved or removed.
void bind(Project& project, const CommandLine& commandLine)
{
    const std::string code = commandLine.value("code", "src");
    writeBindings(project, code, commandLine.value("bindings"));
    if (!commandLine.has("depfile"))
        return;
    std::set<std::string> folders{std::filesystem::absolute(code).lexically_normal()};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(code)) {
        if (entry.is_directory())
            folders.insert(std::filesystem::absolute(entry.path()).lexically_normal());
    }
    writeDependencies(project, commandLine, folders);
}

void save(const Bitmap& picture, const CommandLine& commandLine)
{
    const std::string path = commandLine.value("out", VALUVIO_BINARY_FOLDER "/preview.png");
    writeWholeFile(path, writePng(picture));
    fmt::print("{}\n", path);
}

void previewModels(Project& project, const CommandLine& commandLine)
{
    const std::vector<int> size = commandLine.numbers("size");
    if (size.size() > 2)
        Location().fail("--size takes a width and a height, as W,H");
    save(previewScene(project, {.subject = commandLine.list("scene"),
                                .camera = commandLine.value("camera"),
                                .frame = static_cast<float>(commandLine.number("frame").value_or(0)),
                                .size = size.empty() ? FSize{} : FSize{size.front(), size.back()},
                                .turn = static_cast<float>(commandLine.number("turn").value_or(0))}),
         commandLine);
}

void preview(Project& project, const CommandLine& commandLine)
{
    const std::vector<std::string> show = commandLine.list("show");
    const std::vector<std::string> hide = commandLine.list("hide");
    PreviewRequest request{
        .folder = commandLine.value("folder"),
        .language = commandLine.choice("lang", "en fr", "en") == "fr" ? Language::k_french : Language::k_english,
        .options = {{show.begin(), show.end()}, {hide.begin(), hide.end()}, commandLine.has("marks")},
        .view = commandLine.number("view").value_or(-1),
        .sheet = commandLine.has("sheet")};
    request.banks = commandLine.numbers("preview");
    if (request.banks.empty())
        Location().fail("--preview needs the number of a bank");

    save(previewBanks(project, request, commandLine.cache(), commandLine.runOptions()), commandLine);
}

} // namespace

int main(int argc, char** argv)
{
    const std::span<const char* const> arguments(argv + 1, argv + argc);
    if (std::ranges::any_of(arguments, [](std::string_view word) { return word == "--help" || word == "-h"; })) {
        fmt::print("{}\n", k_usage);
        return EXIT_SUCCESS;
    }
    return runTool([&] {
        const CommandLine commandLine(
            arguments, "out only depfile stamp bindings code preview lang show hide view marks sheet folder "
                       "scene camera frame size turn");
        Project project(commandLine.contentFolder());
        if (commandLine.has("bindings"))
            bind(project, commandLine);
        else if (commandLine.has("preview"))
            preview(project, commandLine);
        else if (commandLine.has("scene"))
            previewModels(project, commandLine);
        else
            compile(project, commandLine);
    });
}
