#pragma once
// The player's coins: the one owner of the balance stored under "money" (int, 0).
//
// Every change of the balance (a level's reward, the doubled reward, a store or dojo purchase)
// goes through a Wallet, which reads and writes the store itself and keeps the balance within
// 0..kMaxMoney. Paying checks the balance at the moment of paying, so no price is ever taken
// from a balance that does not cover it. A Wallet holds no copy of the balance: several of them
// over one store always agree.
//
// A change is saved; callers that change more than the coins (the item bought with them) open
// an engine::PrefsTransaction around the whole purchase so it reaches the disk as one save.

#include <cstdint>
#include <string_view>

#include "engine/prefs/prefs.h"

namespace AppCore {

/// The store key of the balance.
inline constexpr std::string_view kMoneyKey = "money";

/// Upper bound of the coin balance: far above anything a player earns, far below the int range,
/// so adding a level's reward can never overflow.
inline constexpr std::int32_t kMaxMoney = 999'999'999;

/// `money + earned`, kept within 0 and kMaxMoney.
std::int32_t AddCoins(std::int32_t money, std::int64_t earned);

class Wallet {
public:
    explicit Wallet(engine::Prefs& prefs) : prefs_(prefs) {}

    /// The stored balance (0 when none is stored, and never below 0).
    std::int32_t Balance() const;
    /// Whether the balance covers `price` now.
    bool Covers(std::int64_t price) const;
    /// Takes `price` coins and saves, when the balance covers it; otherwise false and nothing
    /// changes.
    [[nodiscard]] bool Pay(std::int64_t price);
    /// Adds `coins` (kept within 0..kMaxMoney) and saves; returns the new balance.
    std::int32_t Earn(std::int64_t coins);
    /// Writes the balance when none is stored yet (a first start), so the file shows it.
    void Open();

private:
    void Store(std::int32_t balance);

    engine::Prefs& prefs_;
};

}  // namespace AppCore
