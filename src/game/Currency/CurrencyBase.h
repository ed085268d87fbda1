#pragma once
// CurrencyBase: an integer balance kept in the key-value store under `currencyKey`.
//
// Every change raises OnCurrencyChanged(old, new) before the balance is stored, so a subscriber that reads
// Balance() during the callback still sees the old value. Right after the change the new balance is written
// to the key-value store, in the same frame, so that it reaches the disk in the same write of the store's
// file as whatever paid for it (a crash or kill after a payment loses neither). The tracker's report two
// seconds after the last change of a burst writes the balance once more.
//
// The four file operations keep the balance in an encrypted text file instead; nothing in the game calls
// them.
#include "Currency/ICurrency.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Ostrel::CurrencySystem {

class CurrencyTracker;

class CurrencyBase : public ICurrency {
public:
    // (old balance, new balance).
    Engine::Event<int, int> OnCurrencyChanged;

    ~CurrencyBase() override;

    const std::string& CurrencyKey() const { return currencyKey; }
    CurrencyTracker* Tracker() const { return tracker_.get(); }

    // ICurrency.
    Engine::SubscriptionId SubscribeOnCurrencyChanged(const Engine::Object* owner,
                                                      std::function<void(int, int)> handler) override;
    void UnsubscribeOnCurrencyChanged(Engine::SubscriptionId subscription) override;
    int Balance() const override { return balance; }
    // Raises OnCurrencyChanged(balance, value), then stores the value (nothing in the game calls it).
    void SetBalance(int value);
    // An amount of 0 or less is ignored.
    void Add(int amount) override;
    // An amount of 0 or less returns false; otherwise the balance goes down and stops at 0 (a second change
    // event takes a negative result back to 0). Returns true.
    bool Spend(int amount) override;

    // Writes a balance of 0 or more to the key-value store. Throws "Currency key is not set!" without a key.
    virtual void SaveBalance();
    // Reads the balance from the key-value store (0 when absent). Throws "Currency key is not set!".
    virtual void LoadBalance();

    void SaveBalanceSecurely();
    void LoadBalanceSecurely();
    void SaveBalanceToFile(const std::filesystem::path& filePath);
    void LoadBalanceFromFile(const std::filesystem::path& filePath);

    // Keeps the tracker and saves the balance on each of its reports. A null tracker is ignored.
    void SetCurrencyTracker(std::shared_ptr<CurrencyTracker> tracker);
    // The tracker's report: saves the balance; a failing save is logged and tried again at the next change.
    void CurrencyTrackerUpdateHandler(int balanceDifference);

    // Lets a tracker tell whether this currency still exists.
    std::weak_ptr<const void> LifeToken() const { return alive_; }

protected:
    // With a key, the balance is loaded at once and a given tracker attached; an empty key leaves the
    // currency without key, at 0 and without tracker.
    CurrencyBase(const std::string& key, std::shared_ptr<CurrencyTracker> tracker);

    std::string currencyKey;
    int balance = 0;

private:
    void StoreChangedBalance();
    void ThrowWithoutKey() const;
    std::filesystem::path SecureFilePath() const;

    std::shared_ptr<const void> alive_;
    std::shared_ptr<CurrencyTracker> tracker_;
};

} // namespace Ostrel::CurrencySystem
