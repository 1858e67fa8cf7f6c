#include "Fuzz.h"
#include "framework/files/FFileModule.h"
#include "framework/graphics/FRenderer.h"
#include "framework/ui/screen/FScreen.h"
#include "framework/ui/screen/FScreenModule.h"
#include "framework/ui/screen/ScreenBank.h"

void fuzzFile(const FFileHandle& file)
{
    constexpr int k_bank = 999;
    constexpr int k_sharedBanks[] = {9, 59, 60, 61};
    static FScreenModule screens;
    [[maybe_unused]] static const bool ready = [&] {
        for (const char* archive : {"/VLVOOnline.zip", "/VLVOOnline_1.zip"})
            service<FFileModule>().mountArchive(VALUVIO_ARCHIVE_FOLDER + std::string(archive));
        for (const int bank : k_sharedBanks)
            screens.load(bank);
        return true;
    }();

    service<FFileModule>().mount(makeMemoryFile("999/GWScreen", file->open()->readAll()));
    const auto screen = makeHandle<FScreen>();
    const ScreenBank bank(k_bank, *screen);
    bank.reload(0);
    screen->childAt({400, 300});
    FRenderer blind;
    blind.beginFrame(k_screenSize);
    screen->draw(blind);
}
