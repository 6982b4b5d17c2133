/*
 * Works out each new balance from the stored one, bounds it through AddCoins and saves it at once;
 * Open alone writes without saving.
 */
#include "core/wallet.h"

#include <algorithm>

namespace AppCore {

std::int32_t AddCoins(std::int32_t money, std::int64_t earned) {
    // The sum is formed in 64 bits and clamped before narrowing: 999,999,990 + 20 gives
    // 999,999,999.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{money} + earned, 0, kMaxMoney));
}

std::int32_t Wallet::Balance() const {
    return std::max(prefs_.GetInt(kMoneyKey, 0), 0);
}

bool Wallet::Covers(std::int64_t price) const {
    // A negative price is refused because Pay negates it, which would add coins.
    return price >= 0 && Balance() >= price;
}

bool Wallet::Pay(std::int64_t price) {
    if (!Covers(price)) return false;
    Store(AddCoins(Balance(), -price));
    return true;
}

std::int32_t Wallet::Earn(std::int64_t coins) {
    const std::int32_t balance = AddCoins(Balance(), coins);
    Store(balance);
    return balance;
}

void Wallet::Open() {
    if (!prefs_.HasKey(kMoneyKey)) prefs_.SetInt(kMoneyKey, 0);
}

void Wallet::Store(std::int32_t balance) {
    prefs_.SetInt(kMoneyKey, balance);
    prefs_.Save();
}

}  // namespace AppCore
