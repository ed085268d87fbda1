#pragma once
// The family of an ad reward; random picks of the ad-reward pool filter by it.
#include "engine/content/EnumNames.h"

enum class GenericAdRewardType : int {
    NotSpawnable = 0,
    Money = 1,
    Vehicle = 2,
    Mining = 3,
};

template <> struct Engine::EnumNames<GenericAdRewardType> {
    static constexpr std::pair<GenericAdRewardType, std::string_view> names[] = {
        {GenericAdRewardType::NotSpawnable, "NotSpawnable"},
        {GenericAdRewardType::Money, "Money"},
        {GenericAdRewardType::Vehicle, "Vehicle"},
        {GenericAdRewardType::Mining, "Mining"},
    };
    static constexpr bool defined = true;
};
