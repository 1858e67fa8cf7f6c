#pragma once

#include "framework/core/FHandle.h"
#include "framework/core/FMessageTable.h"

#include <array>
#include <string>
#include <vector>

enum ProductCategory : int {
    k_categoryAny = -1, ///< In queries only.
    k_categoryGrocery = 1,
    k_categoryGoods = 2,
    k_categoryCar = 4,
    k_categoryPackage = 8, ///< Leads a package of the final, and is priced at the whole of it. Only scripts offer it.
    k_categoryCash = 256,
};

/// Something to price or to win.
struct Product {
    Product() = default;
    /// A cash prize. It has no id and no media.
    Product(int amount, Language format);

    /// The price to the nearest dollar, and to the cent.
    int roundedPrice() const;
    int priceInCents() const;

    const std::wstring& description(Language language) const;
    bool hasWebLink() const { return link.starts_with(L"http://"); }
    /// The name of one of its media files, given the extension with its dot.
    std::string mediaFile(std::string_view extension) const;

    int id = 0;
    std::wstring name;
    float price = 0;
    ProductCategory category = k_categoryGoods;
    bool isClickable = false;
    std::wstring link;
    std::array<std::wstring, 2> descriptions; ///< English, French.
};

using ProductRef = FHandle<const Product>;
using ProductList = std::vector<ProductRef>;

/// The kinds of picture that a product may have, in the order they are looked for.
inline constexpr std::string_view k_productPictureExtensions[] = {".png", ".jpg", ".j32"};
