#pragma once

#include "game/model/products/Product.h"

#include <initializer_list>

/// Products that have nothing but a price, for the rules that judge prices.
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
