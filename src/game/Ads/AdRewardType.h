/*
 * Defines the reward kinds and maps each one to its text name by specialising the engine's name
 * table. The two lists are kept in step by hand: a new value needs its own row in names, because
 * nothing here makes the compiler notice a missing one.
 */
#pragma once
// What an ad reward gives; the ad-reward pool hands rewards out by this type.
#include "engine/content/EnumNames.h"

enum class AdRewardType : int {
    AutoAcceptedRewardedAd = 0,
    CompletePayment = 1,
    Hoverboard = 2,
    MoneySuitcase = 3,
    BoostedMining = 4,
    WatchToEarnHCWatchPopUp = 5,
    WatchToEarnHCFreePopUp = 6,
};

template <> struct Engine::EnumNames<AdRewardType> {
    static constexpr std::pair<AdRewardType, std::string_view> names[] = {
        {AdRewardType::AutoAcceptedRewardedAd, "AutoAcceptedRewardedAd"},
        {AdRewardType::CompletePayment, "CompletePayment"},
        {AdRewardType::Hoverboard, "Hoverboard"},
        {AdRewardType::MoneySuitcase, "MoneySuitcase"},
        {AdRewardType::BoostedMining, "BoostedMining"},
        {AdRewardType::WatchToEarnHCWatchPopUp, "WatchToEarnHCWatchPopUp"},
        {AdRewardType::WatchToEarnHCFreePopUp, "WatchToEarnHCFreePopUp"},
    };
    static constexpr bool defined = true;
};
