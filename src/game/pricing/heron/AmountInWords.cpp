#include "game/pricing/heron/AmountInWords.h"

#include <array>

namespace {

struct Words {
    std::array<const wchar_t*, 10> units;
    std::array<const wchar_t*, 10> teens;
    std::array<const wchar_t*, 10> tens;
};

constexpr Words k_english{
    {L"", L"one ", L"two ", L"three ", L"four ", L"five ", L"six ", L"seven ", L"eight ", L"nine "},
    {L"ten", L"eleven ", L"twelve ", L"thirteen ", L"fourteen ", L"fifteen ", L"sixteen ", L"seventeen ", L"eighteen ",
     L"nineteen "},
    {L"", L"", L"twenty", L"thirty", L"forty", L"fifty", L"sixty", L"seventy", L"eighty", L"ninety"}};

constexpr Words k_french{
    {L"", L"un ", L"deux ", L"trois ", L"quatre ", L"cinq ", L"six ", L"sept ", L"huit ", L"neuf "},
    {L"dix ", L"onze ", L"douze ", L"treize ", L"quatorze ", L"quinze ", L"seize ", L"dix-sept ", L"dix-huit ",
     L"dix-neuf "},
    {L"", L"", L"vingt", L"trente", L"quarante", L"cinquante", L"soixante", L"soixante", L"quatre-vingt",
     L"quatre-vingt-"}};

/// The regular way to write 0 to 99.
std::wstring belowHundred(const Words& words, int tens, int units)
{
    if (tens < 2)
        return tens == 1 ? words.teens.at(units) : words.units.at(units);
    const std::wstring text = words.tens.at(tens);
    return units == 0 ? text : text + L"-" + words.units.at(units);
}

std::wstring frenchBelowHundred(int tens, int units)
{
    const std::wstring text = k_french.tens.at(tens);
    if (tens == 7)
        return units == 1 ? text + L" et onze" : text + L"-" + k_french.teens.at(units);
    if (tens == 9)
        return text + k_french.teens.at(units);
    if (tens >= 2 && units == 1)
        return text + (tens == 8 ? L"-un" : L" et un");
    if (tens == 8 && units == 0)
        return text + L"s";
    return belowHundred(k_french, tens, units);
}

std::wstring inEnglish(int thousands, int hundreds, int rest)
{
    std::wstring text;
    if (thousands > 0)
        text.append(k_english.units.at(thousands)).append(hundreds > 0 ? L"thousand, " : L"thousand ");
    if (hundreds > 0)
        text.append(k_english.units.at(hundreds)).append(L"hundred ");
    if (!text.empty() && rest > 0)
        text += L"and ";
    return text + belowHundred(k_english, rest / 10, rest % 10);
}

std::wstring inFrench(int thousands, int hundreds, int rest)
{
    std::wstring text;
    if (thousands > 0)
        text.append(thousands > 1 ? k_french.units.at(thousands) : L"").append(L"mille ");
    if (hundreds > 1)
        text.append(k_french.units.at(hundreds)).append(rest == 0 ? L"cents " : L"cent ");
    else if (hundreds == 1)
        text += L"cent ";
    return text + frenchBelowHundred(rest / 10, rest % 10);
}

} // namespace

std::wstring amountInWords(Language language, int amount)
{
    const auto write = language == Language::k_english ? inEnglish : inFrench;
    return write(amount / 1000, amount / 100 % 10, amount % 100);
}
