// ProductManager: the shop that sells the paid currency.
#pragma once

#include "engine/scene/component.h"

struct ProductInfoList;

class ProductManager : public Component {
public:
    static Handle<ProductManager> Create();
    // Fetches the products and opens the shop on them.
    static void Request(Callback<> onGotoShop = nullptr, Callback<> onGotoGacha = nullptr);

    // The ways to the item shop and to the gacha show only when they are given.
    void Init(Ref<ProductInfoList> info, Callback<> onGotoShop, Callback<> onGotoGacha);
};
