#pragma once
// The wallet's arithmetic. Every change is a read-modify-write of the stored value in
// one call; nothing keeps a running copy.
#include <optional>
#include <string_view>

namespace kes::wallet {

// What one exchange price buys of each kind of goods.
struct ExchangeGoods {
    int diamonds = 0;
    int bullets = 0;
    int missiles = 0;
};

// The exchange table: 1000, 2000 and 4000 coins; any other price buys nothing.
std::optional<ExchangeGoods> exchangeGoodsFor(int price);

// key += amount; returns the new stored value.
int add(std::string_view key, int amount);
// The stored coin balance ("score").
int coins();

}  // namespace kes::wallet
