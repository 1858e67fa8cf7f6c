#pragma once

#include "framework/files/Bytes.h"
#include "game/model/products/ProductScript.h"

/// The files of the product database, as the content compiler writes them and the game reads them.
namespace ProductFiles {

inline constexpr int k_version = 35;
inline constexpr std::string_view k_versionFile = "database/Products/version.u00";

/// Numbered from 0. Names are in one language, so each language archive has its own.
std::string recordFile(int number);
/// The French one is used, where there is one, in place of the English.
std::string scriptFile(ProductScript script, Language language = Language::k_english);

Bytes writeRecords(std::span<const Product> products);
std::vector<Product> readRecords(ByteView file);

/// The product ids on each line of one entry.
using ScriptEntry = std::array<std::vector<int>, k_scriptLineCount>;

std::string writeScript(std::span<const ScriptEntry> entries);
std::vector<ScriptEntry> readScript(std::string_view text);

} // namespace ProductFiles
