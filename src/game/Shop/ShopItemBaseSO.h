#pragma once
// ShopItemBaseSO: one offer of the shop (editor record). Title is the offer's identity in its stored flags;
// ProductID names it in the analytics events.
#include "engine/content/ScriptableObject.h"

#include <string>

namespace Ostrel::Shop {

class ShopItemBaseSO : public Engine::ScriptableObject {
public:
    // Editor-set.
    std::string Icon; // sprite address
    std::string Title;
    std::string Description;
    std::string ProductID;

    virtual void OnPurchaseSuccess() = 0;
    ~ShopItemBaseSO() override = 0;
};

} // namespace Ostrel::Shop
