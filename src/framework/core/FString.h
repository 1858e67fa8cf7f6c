#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Texts that are shown are wide strings; names, paths and log lines are UTF-8. Nothing here looks at the locale.
namespace FString {

/// Sequences of one to three bytes. Anything else is a failure.
std::wstring fromUtf8(std::string_view text);
std::string toUtf8(std::wstring_view text);
/// Characters above 127 become '-'.
std::string toAscii(std::wstring_view text);
/// Changes only the letters A to Z.
std::string toLower(std::string_view text);

std::wstring replaceAll(std::wstring text, std::wstring_view what, std::wstring_view with);
std::string replaceAll(std::string text, std::string_view what, std::string_view with);

/// The pieces between separators, as views of `text`. A separator at the very end adds no empty piece.
std::vector<std::wstring_view> split(std::wstring_view text, wchar_t separator);
std::vector<std::string_view> split(std::string_view text, char separator);
/// Without the spaces, tabs and line ends at both ends.
std::string_view trim(std::string_view text);
/// Whether the text is one or more of the digits 0 to 9, and nothing else.
bool isDigits(std::string_view text);

/// The decimal number at the start of the text; 0 when there is none.
int toInt(std::wstring_view text);
/// The number that is the whole text, if it is one and fits. For the integer types, float and double.
template <class Number>
std::optional<Number> parse(std::string_view text);

/// 1234567 becomes "1,234,567".
std::string withThousands(std::int64_t value, std::string_view separator = ",");

} // namespace FString

std::wstring intToWString(std::int64_t value);
