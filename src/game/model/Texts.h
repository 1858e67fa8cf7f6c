#pragma once

#include <map>
#include <string>

/// Changes only the letters a to z.
std::wstring toUpperAscii(std::wstring text);

/// A name as a name tag shows it, in capitals: a to z, and the accented letters whose capitals the game's type has,
/// keep their accents ("Zélie" is "ZÉLIE"); a small letter whose capital the type lacks loses its accent ("á" is "A").
std::wstring inCapitals(std::wstring text);

/// A name as a sentence says it: one typed all in capitals, as the name plates show it, is written with a capital at
/// the start of each of its words ("NOOR" is "Noor", "JEAN-LUC" "Jean-Luc"); any other is left as it was typed.
std::wstring nameInSentence(std::wstring name);

/// The values of the names in braces, such as "{player}", that the host's lines hold.
class Placeholders {
public:
    /// `placeholder` is given with its braces. A later value replaces an earlier one. A space between two digits, as
    /// in a French amount, becomes one that does not break.
    void set(std::wstring placeholder, std::wstring value);
    /// A placeholder without a value stays as it is. Values are not expanded in turn: a player may be called "{x}".
    std::wstring expand(std::wstring_view text) const;

private:
    std::map<std::wstring, std::wstring, std::less<>> m_values;
};
