#pragma once
// The money log: one entry per movement of a player's money, with the
// category the finance row sorts it by. Every rule that moves money books
// it here where it moves it, so a week's entries add up to the week's change
// in money.

#include <string>
#include <type_traits>
#include <utility>

#include "core/base/field_list.hpp"
#include "core/base/json_io.hpp"
#include "core/base/named_format.hpp"

namespace tv {

struct Player;

// What a booking says, as a translation key and its values, so the finance
// page fills it in the language of the moment. A value that is an object
// {"key": k} stands for the text of k.
struct TxText {
    std::string key;
    Json params = Json::object();
};
TxText tx_text(std::string key, const TParams& params = {});

struct TransactionEntry {
    double amount = 0;  // positive: money in
    std::string category;  // a fixed word, never translated: the key it is kept under
    std::string description;  // the text as booked; what shows when there is no key
    std::string text_key;  // empty for entries booked with a plain text
    Json text_params = Json::object();

    TransactionEntry() = default;
    TransactionEntry(double amount_, std::string category_, std::string description_ = "")
        : amount(amount_), category(std::move(category_)), description(std::move(description_)) {}

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("amount", s.amount);
        v("category", s.category);
        v("description", s.description);
        // Entries with a plain text keep their three keys only.
        if constexpr (std::is_const_v<S>) {
            if (s.text_key.empty()) return;
        }
        v("text_key", s.text_key);
        v("text_params", s.text_params, [] { return Json::object(); });
    }
    TV_SAVED_RECORD(TransactionEntry)
};

// Appends to the week's list and to the recent list (its newest 200 kept).
// The week's list grows until the weekly turn closes the player's books.
void log_transaction(Player& player, double amount, const std::string& category,
                     const std::string& description = "");
void log_transaction(Player& player, double amount, const std::string& category, const TxText& text);

// Moves the money and books the movement in one step; nothing for 0.
void book_money(Player& player, double amount, const std::string& category, const TxText& text);
void book_money(Player& player, double amount, const std::string& category, const std::string& description);

// Books what a rule that moves the money itself moved since the money stood
// at `before`; nothing when it did not move.
void book_moved(Player& player, double before, const std::string& category, const TxText& text);
void book_moved(Player& player, double before, const std::string& category, const std::string& description);

// The entry's text in the current language: its key filled, else its
// description as booked.
std::string transaction_text(const TransactionEntry& entry);

// A category in the current language; a word the game does not know shows
// as it was stored.
std::string category_label(const std::string& category);

}  // namespace tv
