/*
 * Keeps one balance in memory and copies it to the key-value store or, through separate calls, to
 * an encrypted file. Add and Spend share one path: announce the change, set the balance, then
 * store it, with a storage exception logged so that the change in memory stands. The tracker's
 * report is a second trigger for the same save. Saving and loading need a key.
 */
#include "Currency/CurrencyBase.h"

#include "Currency/CurrencyTracker.h"
#include "SaveUtility/SimpleSave.h"
#include "Utils/EncryptionUtility.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <charconv>
#include <stdexcept>

namespace Ostrel::CurrencySystem {
namespace {
SaveUtility::SimpleSave& Store() {
    SaveUtility::SimpleSave* store = SaveUtility::SimpleSave::Instance();
    if (!store) throw std::runtime_error("The key-value store does not exist.");
    return *store;
}
} // namespace

CurrencyBase::CurrencyBase(const std::string& key, std::shared_ptr<CurrencyTracker> tracker)
    : alive_(std::make_shared<char>()) {
    if (key.empty()) return;
    currencyKey = key;
    // The key has to be set before this call, which throws without one. Being a virtual call
    // inside a constructor, it runs this class's version and not an override.
    LoadBalance();
    SetCurrencyTracker(std::move(tracker));
}

// tracker_ is declared after alive_ and is therefore destroyed first: a tracker owned only by this
// currency still finds the life token and the event, and can unsubscribe.
CurrencyBase::~CurrencyBase() = default;

Engine::SubscriptionId CurrencyBase::SubscribeOnCurrencyChanged(const Engine::Object* owner,
                                                                std::function<void(int, int)> handler) {
    return OnCurrencyChanged.Subscribe(owner, std::move(handler));
}

void CurrencyBase::UnsubscribeOnCurrencyChanged(Engine::SubscriptionId subscription) {
    OnCurrencyChanged.Unsubscribe(subscription);
}

// Changes only the value in memory. A tracker watching this currency starts its wait on the event,
// and its report then saves the balance, unless the difference was 0.
void CurrencyBase::SetBalance(int value) {
    OnCurrencyChanged.Raise(balance, value);
    balance = value;
}

void CurrencyBase::Add(int amount) {
    if (amount <= 0) return;
    const int old = balance;
    OnCurrencyChanged.Raise(old, old + amount);
    balance = old + amount;
    StoreChangedBalance();
}

bool CurrencyBase::Spend(int amount) {
    if (amount <= 0) return false;
    // Spending 50 from 30 raises (30, -20) and then (-20, 0), stores 0 and still returns true.
    const int result = balance - amount;
    OnCurrencyChanged.Raise(balance, result);
    balance = result;
    if (result < 0) {
        OnCurrencyChanged.Raise(result, 0);
        balance = 0;
    }
    StoreChangedBalance();
    return true;
}

void CurrencyBase::StoreChangedBalance() {
    if (currencyKey.empty()) return; // a currency without key lives in memory only
    try {
        SaveBalance();
    } catch (const std::exception& error) {
        Engine::Log::Info(error.what());
    }
}

void CurrencyBase::ThrowWithoutKey() const {
    if (currencyKey.empty()) throw std::runtime_error("Currency key is not set!");
}

void CurrencyBase::SaveBalance() {
    ThrowWithoutKey();
    // SetBalance or a balance file can bring in a negative value; the store then keeps its earlier
    // one.
    if (balance < 0) return;
    Store().SetData<int>(currencyKey, balance);
}

void CurrencyBase::LoadBalance() {
    ThrowWithoutKey();
    // Unlike Store(), this does not throw when the store is missing, so a currency can still be
    // constructed.
    SaveUtility::SimpleSave* store = SaveUtility::SimpleSave::Instance();
    int value = 0;
    if (store)
        value = store->GetData<int>(currencyKey, 0);
    else
        Engine::Log::Error("The key-value store does not exist: " + currencyKey + " starts at 0.");
    OnCurrencyChanged.Raise(balance, value);
    balance = value;
}

std::filesystem::path CurrencyBase::SecureFilePath() const {
    return Engine::Application::PersistentDataPath() / (currencyKey + ".txt");
}

void CurrencyBase::SaveBalanceSecurely() {
    ThrowWithoutKey();
    SaveBalanceToFile(SecureFilePath());
}

void CurrencyBase::LoadBalanceSecurely() {
    ThrowWithoutKey();
    LoadBalanceFromFile(SecureFilePath());
}

void CurrencyBase::SaveBalanceToFile(const std::filesystem::path& filePath) {
    ThrowWithoutKey();
    std::string cipher = EncryptionUtility::Encrypt(std::to_string(balance));
    auto status = Engine::Files::WriteAllBytesAtomic(
        filePath, std::span(reinterpret_cast<const std::uint8_t*>(cipher.data()), cipher.size()));
    if (!status) Engine::Log::Error(status.error);
}

void CurrencyBase::LoadBalanceFromFile(const std::filesystem::path& filePath) {
    ThrowWithoutKey();
    // A missing file leaves the present balance as it is and raises no event.
    if (!Engine::Files::Exists(filePath)) {
        Engine::Log::Info("Balance file not found. Initializing with default balance.");
        return;
    }
    Engine::FileBytes file = Engine::Files::ReadAllBytes(filePath);
    std::string text =
        file ? EncryptionUtility::Decrypt(std::string(file.bytes.begin(), file.bytes.end())) : "";
    int value = 0;
    // The whole text must be one number: "120" is taken, while "120x" or the empty text of an
    // unreadable file leaves the balance alone.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        Engine::Log::Info("Failed to parse balance from file.");
        return;
    }
    OnCurrencyChanged.Raise(balance, value);
    balance = value;
}

void CurrencyBase::SetCurrencyTracker(std::shared_ptr<CurrencyTracker> tracker) {
    if (!tracker) return;
    tracker_ = std::move(tracker);
    // The handler holds a weak token because the tracker can have other owners and outlive this
    // currency; a shared copy would keep the token from expiring.
    std::weak_ptr<const void> alive = alive_;
    tracker_->OnCurrencyTrackerUpdated.Subscribe([this, alive](int difference) {
        if (!alive.expired()) CurrencyTrackerUpdateHandler(difference);
    });
}

void CurrencyBase::CurrencyTrackerUpdateHandler(int /*balanceDifference*/) {
    try {
        SaveBalance();
    } catch (const std::exception& error) {
        Engine::Log::Info(error.what());
    }
}

} // namespace Ostrel::CurrencySystem
