#include "UiTest.h"

#include "framework/audio/FSoundModule.h"
#include "framework/audio/GWSampleFormat.h"
#include "framework/graphics/FGraphModule.h"
#include "framework/media/MediaModules.h"
#include "framework/media/image/ImageWriters.h"
#include "framework/media/text/FontWriter.h"
#include "framework/media/video/GWVideoWriter.h"
#include "framework/ui/FInputModule.h"
#include "framework/ui/screen/FScreenModule.h"
#include "support/Drawing.h"

namespace {

Bytes makeFontFile()
{
    FFontMetrics metrics{.lineBox = {0, -16, 10, 4}, .alignBox = {0, -12, 10, 0}};
    for (wchar_t code = L'!'; code <= L'z'; ++code)
        metrics.glyphs[code] = {.box = {0, -13, 10, 1}, .atlasRect = {0, 0, 10, 14}, .advance = 10};
    metrics.glyphs[L' '] = {.box = {0, -2, 2, 0}, .atlasRect = {12, 0, 14, 2}, .advance = 10};
    // As a capital of a real typeface may, this one reaches left of its pen.
    metrics.glyphs[L'{'] = {.box = {-2, -13, 8, 1}, .atlasRect = {0, 0, 10, 14}, .advance = 10};
    Bitmap atlas({16, 16});
    for (int y = 1; y < 13; ++y)
        std::fill_n(&atlas.at(1, y), 8, k_white);
    return writeFont(atlas, metrics);
}

Bytes makeStripesFile()
{
    Bitmap stripes({4, 2});
    for (int x = 0; const int alpha : {0, 31, 32, 255})
        stripes.at(x++, 0) = k_white.withAlpha(alpha);
    return writePng(stripes);
}

Bytes makeCountdownFile()
{
    GWVideoWriter writer(25);
    for (int frame = 0; frame < 5; ++frame)
        writer.addFrame(Bitmap({4, 4}, FColor::rgba(frame, 0, 0)));
    return writer.finish();
}

} // namespace

ScreenFile::Bank makeStockBank()
{
    const auto state = [](FColor color, ScreenFile::ObjectId sound = 0) {
        return ScreenFile::ButtonSkin::State{
            .image = k_whiteId, .imageColor = color, .font = k_fontId, .textColor = k_white, .sound = sound};
    };
    const ScreenFile::ButtonSkin skin{state(k_blue, k_clickId), state(k_red), state(k_green), state(k_gray)};
    return {.texts = {{k_greetingId, "greeting", {"Hello", "Salut"}}},
            .assets = {{.id = k_skinId, .part = skin},
                       {.id = k_fontId, .file = "blocks.font", .part = ScreenFile::Font()},
                       {.id = k_whiteId, .file = "white.png", .part = ScreenFile::Pixmap{.pivot = {5, 5}}},
                       {.id = k_stripesId, .file = "stripes.png", .part = ScreenFile::Pixmap{.pivot = {2, 1}}},
                       {.id = k_clickId, .file = "click.gwsample", .part = ScreenFile::Sample{100}},
                       {.id = k_countdownId, .file = "countdown.gwvideo", .part = ScreenFile::Video()}}};
}

UiContext::UiContext(const Options& options) : TestContext(options)
{
    addMediaModules(*this);
    addSoundModules(*this);
    addModule<FGraphModule>();
    addModule<FScreenModule>();
    addModule<FInputModule>();
    addModule<FApplication>();

    addFile("blocks.font", makeFontFile());
    addFile("white.png", writePng(Bitmap({10, 10}, k_white)));
    addFile("stripes.png", makeStripesFile());
    addFile("click.gwsample", GWSample::write({}, std::vector<std::int16_t>(4410)));
    addFile("countdown.gwvideo", makeCountdownFile());
    addBank(k_stockBank, makeStockBank());
}

void UiContext::addBank(int number, const ScreenFile::Bank& bank)
{
    addFile(ScreenFile::fileName(number), ScreenFile::write(bank));
}

void UiContext::addScreen(int id, std::function<FHandle<FScreen>()> make)
{
    service<FScreenModule>().factory().addScreen(id, std::move(make));
}

UiTest::UiTest(Drawing drawing) : m_context({.preparePlatform = drawing == Drawing::k_real ? drawOffscreen : nullptr})
{
    m_context.addScreen(k_firstScreen, makeHandle<FScreen>);
    m_context.startModules();
    m_stock.emplace(k_stockBank);
    application().showScreen(k_firstScreen);
    m_driver.waitForScreen(k_firstScreen);
}

FHandle<FButton> UiTest::addButton(const FRect& rect, FWidgetContainer& parent)
{
    const auto prepare = [this](FButton& button) {
        button.setSkin(m_stock->asset<FButtonSkin>(k_skinId));
        button.setClickListener([this] { ++m_clicks; });
    };
    return add<FButton>(rect, prepare, parent);
}

void UiTest::logPointer(FWidget& widget, const std::string& name)
{
    const auto logged = [&](const char* what) {
        return [=, this](FWidget&, const FPointerEvent& event) {
            m_log.push_back(fmt::format("{} {} {},{}", name, what, event.position.x, event.position.y));
        };
    };
    widget.setPointerEnterListener(logged("enter"));
    widget.setPointerMoveListener(logged("move"));
    widget.setPointerDownListener(logged("down"));
    widget.setPointerUpListener(logged("up"));
    widget.setPointerLeaveListener([=, this](FWidget&, const FPointerEvent&) { m_log.push_back(name + " leave"); });
}
