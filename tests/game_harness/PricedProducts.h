#pragma once

#include "game/model/products/Product.h"

#include <vector>

/// Products that have nothing but a price, and a category for the rules that ask for one, for the rules that judge
/// prices.
inline ProductList productsAt(const std::vector<float>& prices, ProductCategory category = k_categoryGoods)
{
    ProductList products;
    for (const float price : prices) {
        Product product;
        product.price = price;
        product.category = category;
        products.push_back(makeHandle<Product>(product));
    }
    return products;
}
