#pragma once

#include "contentc/source/Node.h"
#include "game/model/products/ProductScript.h"

#include <functional>

namespace contentc {

/// What a `script` line asks for: so many entries, each with products drawn as its `draw` lines say.
struct ScriptRecipe {
    static ScriptRecipe read(const Node& line);

    struct Draw {
        double lowest;
        double highest;
        ProductCategory category;
    };

    ProductScript script;
    ScriptLine line;
    int entries;
    std::vector<Draw> draws;
    Location where;
};

ProductCategory readCategory(const Node& line, std::string_view name);

/// Deals the entries, always the same ones from the same catalogue. The products of an entry differ in price, and those
/// used least come first. Fails when the catalogue does not give that many different entries that `accept` takes.
std::vector<ProductList> dealScript(const ScriptRecipe& recipe, const ProductList& catalogue,
                                    const std::function<bool(const ProductList&)>& accept);

} // namespace contentc
