/*
 * Builds a one-line summary of the game's day and prints it after a date report. The game
 * manager's event only raises a flag; PrintWhenDue, called by the host after a frame, lowers it
 * and writes the line, so several reports between two calls give one line.
 */
#include "common/DailyReport.h"

#include "DailyBonus/DailyBonusManager.h"
#include "DailyQuest/DailyQuestManager.h"
#include "GameShell/GameManager.h"
#include "Shop/SoftCurrencyOffersUI.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace App {

DailyReport::DailyReport() {
    subscription_ =
        Ostrel::GameManager::OnDateUpdated().Subscribe([this](bool, Engine::DateTime) { due_ = true; });
}

// The handler captures this, so it must be gone before the object is.
DailyReport::~DailyReport() {
    Ostrel::GameManager::OnDateUpdated().Unsubscribe(subscription_);
}

// Reads the managers afresh on each call and keeps nothing. A missing manager is named in the line
// instead of ending it, and a quest shows as, for example, " [Name 3/10 claimed]".
std::string DailyReport::Describe() {
    std::string line = Engine::Time::Now().ToInvariantString() + ": quests";
    if (const auto* quests = Ostrel::DailyQuestManager::Instance()) {
        if (quests->DailyQuests().empty()) line += " none";
        for (const Ostrel::DailyQuestBase* q : quests->DailyQuests())
            line += " [" + q->QuestName + " " + std::to_string(q->CurrentProgress()) + "/" +
                    std::to_string(q->TargetProgress) + (q->IsClaimed() ? " claimed" : "") + "]";
    } else {
        line += " (no manager)";
    }
    line += "; bonus";
    if (const auto* bonus = DailyBonus::DailyBonusManager::Instance()) {
        line += " day " + std::to_string(DailyBonus::DailyBonusManager::DailyStreakCount()) + " of week " +
                std::to_string(DailyBonus::DailyBonusManager::WeeklyCount());
        const DailyBonus::DailyBonusSO* today = bonus->GetActiveLastDailyBonus();
        line += today
                    ? ", today " + today->dailyBonusName + (today->IsClaimed() ? " (claimed)" : " (to claim)")
                    : ", none today";
    } else {
        line += " (no manager)";
    }
    line += "; offers";
    const auto offers = Engine::FindObjectsByType<Ostrel::Shop::SoftCurrencyOffersUI>(true);
    // Only the first offers object found is read; none found and an empty selection read the same.
    if (offers.empty() || offers.front()->SelectedOffers().empty())
        line += " none";
    else
        for (const Ostrel::Shop::HardToSoftCurrencyShopItemSO* o : offers.front()->SelectedOffers())
            line += " [" + o->Title + "]";
    return line;
}

void DailyReport::PrintWhenDue(std::ostream& out) {
    if (!due_) return;
    due_ = false;
    out << "[headless] day " << Describe() << "\n";
    // Flushed so that the line shows at once even when the output is a pipe or a file.
    out.flush();
}

} // namespace App
