#include "contentc/preview/Preview.h"

#include "contentc/banks/BankSet.h"
#include "framework/core/FContext.h"
#include "framework/files/FFileModule.h"
#include "framework/graphics/FRenderer.h"
#include "framework/media/FAssetProxy.h"
#include "framework/media/MediaModules.h"
#include "framework/ui/screen/FScreen.h"
#include "framework/ui/screen/FScreenModule.h"
#include "framework/ui/screen/ScreenBank.h"

#include <algorithm>
#include <filesystem>
#include <list>

namespace contentc {
namespace {

constexpr FColor k_background = FColor::rgba(58, 74, 84);
constexpr int k_sheetGap = 4;
constexpr int k_mostFramesOnSheet = 24;

void startFramework(FContext& framework, const PackedOutput& files, Language language)
{
    auto& fileModule = framework.addModule<FFileModule>();
    addMediaModules(framework);
    framework.addModule<FScreenModule>();
    framework.startModules();
    for (const PackedFile& file : files) {
        if (file.archive == Archive::k_main || file.archive == archiveOf(language))
            fileModule.mount(makeMemoryFile(file.member.name, file.unpack().content));
    }
    framework.window().open({}, k_screenSize, {});
    framework.platform().drawingDevice->open(framework.window());
}

/// Without backdrops and films. Of a long animation, frames from all along it.
std::vector<FHandle<FPixmap>> picturesOf(const Bank& bank)
{
    const FScreenObjectTable& objects = service<FScreenModule>().objects();
    std::vector<FHandle<FPixmap>> pictures;
    for (const ScreenFile::Asset& asset : bank.records.assets) {
        if (std::holds_alternative<ScreenFile::Pixmap>(asset.part)) {
            if (auto picture = objects.findAsset<FPixmap>(asset.id); picture->getSize().height < k_screenSize.height)
                pictures.push_back(std::move(picture));
        } else if (std::holds_alternative<ScreenFile::Video>(asset.part)) {
            const auto video = objects.findAsset<FVideoAsset>(asset.id);
            const int count = video->extension() == ".theora" ? 1 : video->getFrameCount();
            for (int frame = 0; frame < count; frame += (count + k_mostFramesOnSheet - 1) / k_mostFramesOnSheet) {
                auto proxy = makeHandle<FAssetProxy>(video);
                proxy->start(frame);
                pictures.push_back(std::move(proxy));
            }
        }
    }
    return pictures;
}

/// In rows. Nothing when they do not all fit the screen at that scale.
std::vector<FRect> layOut(const std::vector<FHandle<FPixmap>>& pictures, double scale)
{
    std::vector<FRect> places;
    FPoint pen;
    int bottom = 0;
    for (const FHandle<FPixmap>& picture : pictures) {
        const FSize whole = picture->getSize();
        const FSize size{static_cast<int>(whole.width * scale), static_cast<int>(whole.height * scale)};
        if (pen.x + size.width > k_screenSize.width)
            pen = {0, bottom + k_sheetGap};
        places.push_back(FRect::at(pen, size));
        pen.x += size.width + k_sheetGap;
        bottom = std::max(bottom, places.back().bottom);
    }
    return bottom <= k_screenSize.height ? places : std::vector<FRect>{};
}

void drawSheet(FRenderer& renderer, const std::vector<FHandle<FPixmap>>& pictures)
{
    std::vector<FRect> places;
    for (double scale = 1; places.empty() && scale > 0.01; scale *= 0.9)
        places = layOut(pictures, scale);
    for (std::size_t i = 0; i < places.size(); ++i) {
        renderer.fillRect(k_black.withAlpha(40), places[i]);
        renderer.drawImageIn(pictures[i], places[i]);
    }
}

Bitmap draw(BankSet& banks, const PreviewRequest& request, platform::DrawingDevice& device)
{
    // A bank has more banks below it than any of those has, so this order loads them first.
    std::multimap<std::size_t, int> byHeight;
    for (const auto& [number, bank] : banks.banks())
        byHeight.emplace(bank.below.size(), number);
    std::list<ScreenBank> loads;
    for (const auto& [height, number] : byHeight)
        loads.emplace_back(number);
    const auto screen = makeHandle<FScreen>();
    for (const int number : request.banks)
        loads.emplace_back(number, *screen);
    if (request.view >= 0)
        screen->setView(request.view);

    FRenderer renderer(device);
    renderer.beginFrame(k_screenSize);
    renderer.fillRect(k_background, FRect::at({}, k_screenSize));
    if (request.sheet)
        drawSheet(renderer, picturesOf(banks.bank(request.banks.back())));
    else
        screen->draw(renderer);
    device.present();

    const platform::Picture picture = device.readPicture();
    Bitmap result(picture.size);
    std::ranges::transform(picture.pixels, result.pixels.begin(), FColor::fromArgb);
    return result;
}

} // namespace

Bitmap previewBanks(Project& project, const PreviewRequest& request, const JobCache& cache,
                    const JobGraph::RunOptions& runOptions)
{
    BankSet banks(project, &request.options);
    if (!request.folder.empty())
        banks.setFolder(request.banks.back(), request.folder);
    for (const int number : request.banks)
        banks.bank(number);
    banks.planFiles();
    const PackedOutput files = project.jobs().run(cache, runOptions);

    platform::Platform devices = platform::makeHeadlessPlatform(std::filesystem::temp_directory_path());
    devices.drawingDevice = platform::makeOffscreenDevice();
    FContext framework(std::move(devices), {}, Threading::k_stepped);
    startFramework(framework, files, request.language);
    return draw(banks, request, *framework.platform().drawingDevice);
}

} // namespace contentc
