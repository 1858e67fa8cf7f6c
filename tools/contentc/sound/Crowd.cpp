#include "contentc/sound/Crowd.h"

#include "contentc/sound/Voices.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace contentc {
namespace {

/// The three resonances of a man's mouth that make a vowel.
struct Vowel {
    char letter;
    std::array<double, 3> hertz;
};

constexpr Vowel k_vowels[] = {
    {'a', {740, 1180, 2500}}, {'e', {540, 1800, 2500}}, {'i', {330, 2200, 2900}},
    {'o', {520, 860, 2450}},  {'u', {340, 760, 2300}},
};

/// Adds up what `makePerson` makes for each of the layer's people, from near seats and far ones.
template <class MakePerson>
Wave gather(Layer& layer, MakePerson makePerson)
{
    Wave crowd;
    for (int left = layer.line.integerOption("people", 40); left > 0; --left) {
        const float gain = fromDecibels(layer.dice.between(-12, 0));
        const double pan = layer.dice.between(-0.9, 0.9);
        crowd.add(makePerson(), 0, gain, pan);
    }
    crowd.resize(layer.frames());
    return crowd;
}

Signal clap(Layer& layer)
{
    Dice& dice = layer.dice;
    Signal hands(layer.frames());
    const double hollow = 750 * std::exp2(dice.between(0, 1.8));
    const double period = dice.between(0.19, 0.34);
    double time = dice.between(0, period);
    while (time < layer.seconds) {
        Filter palms(hollow * dice.between(0.85, 1.15), 2.5);
        auto strength = static_cast<float>(dice.between(0.5, 1));
        for (int i = Wave().framesIn(time); i < layer.frames() && strength > 0.002f; ++i, strength *= 0.994f) {
            const float slap = dice.noise() * strength;
            hands[i] += palms(slap).band + slap * 0.06f;
        }
        time += period * dice.between(0.9, 1.1);
    }
    return hands;
}

/// For each resonance, its path through the line's vowels.
std::array<std::vector<double>, 3> mouthPaths(const Node& line)
{
    std::array<std::vector<double>, 3> paths;
    for (const char letter : line.word(0)) {
        const auto vowel = std::ranges::find(k_vowels, letter, &Vowel::letter);
        if (vowel == std::end(k_vowels))
            line.fail("'{}' is not a vowel", letter);
        for (std::size_t i = 0; i < paths.size(); ++i)
            paths[i].push_back(vowel->hertz[i]);
    }
    if (paths[0].empty())
        line.fail("there are no vowels to call");
    return paths;
}

/// One breath of one person: a buzz and some air, through the resonances of the mouth.
class Caller final {
public:
    explicit Caller(Layer& layer)
        : m_dice(layer.dice), m_mouth(mouthPaths(layer.line)), m_tune(numbers(layer.line, "pitch", {1}))
    {
        const bool woman = m_dice.index(2) == 0;
        m_hertz = layer.pitch * (woman ? 215 : 120) * m_dice.between(0.8, 1.25);
        m_size = (woman ? 1.16 : 1) * m_dice.between(0.93, 1.07);
    }

    void call(Signal& signal, int start, int length)
    {
        constexpr int framesPerChange = 64;
        double hertz = 0;
        for (int i = 0; i < length && start + i < std::ssize(signal); ++i) {
            const double share = static_cast<double>(i) / length;
            if (i % framesPerChange == 0)
                hertz = move(share);
            m_phase += hertz / Wave::k_rate;
            m_phase -= std::floor(m_phase);
            const float source = static_cast<float>(2 * m_phase - 1) + m_dice.noise() * 0.8f;
            const float voice =
                m_filters[0](source).band - m_filters[1](source).band * 0.8f + m_filters[2](source).band * 0.3f;
            if (start + i >= 0)
                signal[start + i] += voice * static_cast<float>(std::min({1.0, share * 8, (1 - share) * 3}));
        }
    }

private:
    /// Shapes the mouth, and returns the pitch, which never holds quite still.
    double move(double share)
    {
        for (std::size_t i = 0; i < m_filters.size(); ++i)
            m_filters[i].tune(along(m_mouth[i], share) * m_size);
        m_waver = m_waver * 0.99 + m_dice.noise() * 0.006;
        return m_hertz * along(m_tune, share) * (1 + m_waver);
    }

    Dice& m_dice;
    std::array<std::vector<double>, 3> m_mouth;
    std::vector<double> m_tune;
    std::array<Filter, 3> m_filters{Filter(500, 5), Filter(1500, 7), Filter(2500, 9)};
    double m_hertz;
    double m_size;
    double m_phase = 0;
    double m_waver = 0;
};

/// Plays a phrase faster and so higher, or slower and lower. Returns the frame at which it ends.
int addPhrase(Signal& signal, const Wave& phrase, int start, double speed)
{
    const double step = speed * phrase.rate / Wave::k_rate;
    const int end = start + static_cast<int>((phrase.frames() - 1) / step);
    for (int i = std::max(start, 0); i < std::min<int>(end, signal.size()); ++i) {
        const double place = (i - start) * step;
        const auto before = static_cast<std::size_t>(place);
        signal[i] +=
            std::lerp(phrase.left[before], phrase.left[before + 1], static_cast<float>(place - std::floor(place)));
    }
    return end;
}

} // namespace

Wave makeClaps(Layer& layer)
{
    layer.expect(0, 0, "people");
    return gather(layer, [&] { return clap(layer); });
}

Wave makeVoices(Layer& layer)
{
    layer.expect(1, 1, "people pitch breath");
    const double breath = layer.line.numberOption("breath", 0) * Wave::k_rate;
    return gather(layer, [&] {
        Signal signal(layer.frames());
        Caller caller(layer);
        const auto roughly = [&](double frames, double low, double high) {
            return static_cast<int>(frames * layer.dice.between(low, high));
        };
        if (breath < 1) {
            const int start = roughly(layer.frames(), 0, 0.12);
            caller.call(signal, start, roughly(layer.frames() - start, 0.7, 1));
            return signal;
        }
        for (int start = roughly(breath, -1, 0); start < layer.frames(); start += 1 + roughly(breath, 0.1, 0.6)) {
            const int length = roughly(breath, 0.6, 1.4);
            caller.call(signal, start, length);
            start += length;
        }
        return signal;
    });
}

Wave makeBabble(Layer& layer)
{
    layer.expect(0, 0, "people pitch");
    std::vector<std::vector<Wave>> phrases;
    for (const Speaker& speaker : speakers()) {
        phrases.emplace_back();
        for (const Node& phrase : layer.line.children)
            phrases.back().push_back(speak(phrase.raw, speaker, Language::k_english, phrase.where));
    }
    if (layer.line.children.empty())
        layer.line.fail("write what they say in verbatim lines under this one");

    Dice& dice = layer.dice;
    const double pitch = layer.pitch * std::max(layer.line.numberOption("pitch", 1), 0.1);
    Wave crowd = gather(layer, [&] {
        Signal signal(layer.frames());
        const std::vector<Wave>& own = phrases[dice.index(phrases.size())];
        const double speed = pitch * dice.between(0.88, 1.18);
        for (int at = -Wave().framesIn(dice.between(0, 2)); at < layer.frames();
             at += Wave().framesIn(dice.between(0.1, 1)))
            at = addPhrase(signal, own[dice.index(own.size())], at, speed);
        return signal;
    });
    keepBand(crowd, 160, 3200 * pitch);
    return crowd;
}

} // namespace contentc
