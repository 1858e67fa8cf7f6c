#pragma once

#include "game/model/products/Product.h"

#include <initializer_list>

/// Bare products at these prices, in dollars, for the rules of a game.
inline ProductList productsAt(std::initializer_list<float> prices)
{
    ProductList products;
    for (const float price : prices) {
        Product product;
        product.price = price;
        products.push_back(makeHandle<Product>(product));
    }
    return products;
}
