#pragma once

#include "contentc/source/Node.h"
#include "framework/media/image/Bitmap.h"

#include <map>

namespace contentc {

class Sources;

/// Whether a line is part of a drawing: markup, or `svg FILE`.
bool isDrawing(const Node& line);

/// The SVG text of the drawing lines among these; others are passed over. A tag that a line leaves open is closed
/// after the lines indented under it.
std::string markupOf(std::span<const Node> lines, const Sources& sources);

/// Gradients, filters and parts that drawings refer to by id. A document gets only those that it needs, so changing
/// one redraws only the pictures that use it.
class SvgKit final {
public:
    /// What this kit lacks is looked up in the base, which must outlive it.
    explicit SvgKit(const SvgKit* base = nullptr) : m_base(base) {}

    /// Takes in the elements under the `defs` lines among these.
    void addDefinitions(std::span<const Node> lines, const Sources& sources);

    /// A whole document that shows that area of a drawing. Fails when the drawing refers to an unknown id: at the line
    /// of `lines`, the drawing's own, that refers to it, else at `where`.
    std::string document(std::string_view markup, const FRect& area, const Location& where,
                         std::span<const Node> lines = {}) const;

private:
    const std::string* find(const std::string& id) const;

    const SvgKit* m_base;
    std::map<std::string, std::string> m_elements;
};

/// Draws a whole document at that size. Any thread may call it.
Bitmap renderSvg(const std::string& document, FSize size);

} // namespace contentc
