// The content compiler: turns the text sources in content/ into the game's archives. See docs/content.md.
//
//     contentc [--out FOLDER] [--only COMPILER,...]
//     contentc --bindings FOLDER --code FOLDER      writes the binding classes instead

#include "contentc/CommandLine.h"
#include "contentc/Compilers.h"
#include "contentc/Project.h"
#include "contentc/banks/BindingWriter.h"
#include "contentc/build/Archives.h"
#include "framework/core/FString.h"

using namespace contentc;

int main(int argc, char** argv)
{
    return runTool([&] {
        const CommandLine commandLine({argv + 1, argv + argc}, "out only bindings code");
        Project project(commandLine.contentFolder());
        if (commandLine.has("bindings"))
            return writeBindings(project, commandLine.value("code", "src"), commandLine.value("bindings"));

        const std::string only = FString::replaceAll(commandLine.value("only"), ",", " ");
        for (const Compiler& compiler : compilers()) {
            if (only.empty() || listHolds(only, compiler.name))
                compiler.plan(project);
        }
        buildArchives(project.jobs(), commandLine.cache(), commandLine.runOptions(),
                      commandLine.value("out", VALUVIO_BINARY_FOLDER));
    });
}
