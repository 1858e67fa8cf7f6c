#include "contentc/products/Illustrations.h"

#include "framework/core/FString.h"
#include "framework/files/Bytes.h"

#include <filesystem>
#include <map>

namespace contentc {
namespace {

constexpr std::string_view k_opening = "<illustration name=\"";
constexpr std::string_view k_closing = "\"/>";

/// The set is one JSON file in which each drawing reads `"name": { "body": "markup" }`.
std::map<std::string, std::string> readSet(const Location& where)
{
    if (!std::filesystem::exists(VALUVIO_ILLUSTRATIONS))
        where.fail("the illustrations are not at {}: run scripts/setup", VALUVIO_ILLUSTRATIONS);
    const Bytes file = readDiskFile(VALUVIO_ILLUSTRATIONS);
    const std::string_view json = asText(file);

    constexpr std::string_view k_body = "\"body\": \"";
    std::map<std::string, std::string> drawings;
    for (std::size_t at = json.find(k_body); at != json.npos; at = json.find(k_body, at)) {
        const std::size_t nameEnd = json.rfind('"', at - 1);
        const std::size_t nameStart = json.rfind('"', nameEnd - 1) + 1;
        std::string& markup = drawings[std::string(json.substr(nameStart, nameEnd - nameStart))];
        for (at += k_body.size(); json.at(at) != '"'; ++at)
            markup += json[at] == '\\' ? json.at(++at) : json[at];
    }
    return drawings;
}

} // namespace

std::string_view illustrationSet()
{
    constexpr std::string_view k_path = VALUVIO_ILLUSTRATIONS;
    return k_path.substr(k_path.rfind('/') + 1);
}

std::string withIllustrations(std::string document, const Location& where)
{
    int count = 0;
    for (std::size_t at; (at = document.find(k_opening)) != document.npos;) {
        static const auto drawings = readSet(where);
        const std::size_t nameStart = at + k_opening.size();
        const std::size_t nameEnd = document.find(k_closing, nameStart);
        const std::string name = document.substr(nameStart, nameEnd - nameStart);
        if (!drawings.contains(name))
            where.fail("there is no illustration '{}'", name);
        // Every drawing numbers its gradients from the same start.
        document.replace(at, nameEnd + k_closing.size() - at,
                         FString::replaceAll(drawings.at(name), "svgID", fmt::format("drawing{}", ++count)));
    }
    return document;
}

} // namespace contentc
