/*
 * Records movements of a player's money. Each booking is appended to the player's week list and to
 * a recent list kept at its newest 200. book_money also changes the money, while book_moved books
 * a difference that has already been made. Entries booked with a translation key are rendered in
 * the current language when they are read.
 */
#include "core/player/transaction_entry.hpp"

#include <string_view>
#include <utility>

#include "core/base/lang.hpp"
#include "core/content/venues.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

constexpr std::size_t kRecentTransactions = 200;

// The category words the game books under, with the key of their label.
constexpr std::pair<std::string_view, const char*> kCategoryLabels[] = {
    {"Gig", "tx_cat_gig"},           {"Miete", "tx_cat_rent"},
    {"Software", "tx_cat_software"}, {"Musik", "tx_cat_music"},
    {"Distributor", "tx_cat_distributor"}, {"Ausrüstung", "tx_cat_gear"},
    {"Release", "tx_cat_release"},   {"Promo", "tx_cat_promo"},
    {"Label", "tx_cat_label"},       {"Kredit", "tx_cat_loan"},
    {"Kredit-Rate", "tx_cat_loan_rate"}, {"Netzwerk", "tx_cat_network"},
    {"Social", "tx_cat_social"},     {"Library", "tx_cat_library"},
    {"Vinyl", "tx_cat_vinyl"},       {"Marketing", "tx_cat_marketing"},
    {"Resident", "tx_cat_resident"}, {"Brand", "tx_cat_brand"},
    {"Merch", "tx_cat_merch"},       {"Event", "tx_cat_event"},
    {"Dilemma", "tx_cat_dilemma"},   {"Track", "tx_cat_track"},
    {"Streaming", "tx_cat_streaming"}, {"Remix", "tx_cat_remix"},
    {"Reise", "tx_cat_travel"},      {"Wohnsitz", "tx_cat_home"},
    {"Strafe", "tx_cat_penalty"},    {"Ereignis", "tx_cat_incident"},
    {"Bonus", "tx_cat_bonus"},       {"Studio", "tx_cat_studio"},
    {"Karriere", "tx_cat_career"},
};

}  // namespace

TV_SAVED_RECORD_DEFINE(TransactionEntry)

TxText tx_text(std::string key, const TParams& params) { return TxText{std::move(key), params_json(params)}; }

// Each entry goes to both lists: a copy to the week's list, then the original is moved into the
// recent one.
void log_transaction(Player& player, double amount, const std::string& category, const std::string& description) {
    TransactionEntry e;
    e.amount = amount;
    e.category = category;
    e.description = description;
    player._week_transactions.push_back(e);
    auto& all = player._all_transactions;
    all.push_back(std::move(e));
    // Trims the oldest entries first: at 201 entries the first one is erased, leaving the newest
    // 200.
    if (all.size() > kRecentTransactions)
        all.erase(all.begin(), all.end() - static_cast<std::ptrdiff_t>(kRecentTransactions));
}

void log_transaction(Player& player, double amount, const std::string& category, const TxText& text) {
    TransactionEntry e;
    e.text_key = text.key;
    // Params that are not an object are replaced by an empty one.
    e.text_params = text.params.is_object() ? text.params : Json::object();
    // The text is rendered now, in the current language, and stored as the description. The key
    // and params are then copied onto the entries this call just appended; back() finds them
    // because that overload appends exactly one entry to each list.
    log_transaction(player, amount, category, transaction_text(e));
    // The entries just made carry the key beside the text.
    player._week_transactions.back().text_key = e.text_key;
    player._week_transactions.back().text_params = e.text_params;
    player._all_transactions.back().text_key = std::move(e.text_key);
    player._all_transactions.back().text_params = std::move(e.text_params);
}

void book_money(Player& player, double amount, const std::string& category, const TxText& text) {
    // A zero amount changes nothing and logs no entry.
    if (amount == 0) return;
    player.money += amount;
    log_transaction(player, amount, category, text);
}

void book_money(Player& player, double amount, const std::string& category, const std::string& description) {
    if (amount == 0) return;
    player.money += amount;
    log_transaction(player, amount, category, description);
}

void book_moved(Player& player, double before, const std::string& category, const TxText& text) {
    // The amount is the difference: money at 80 against before at 100 books -20 under the
    // category.
    const double moved = player.money - before;
    if (moved != 0) log_transaction(player, moved, category, text);
}

void book_moved(Player& player, double before, const std::string& category, const std::string& description) {
    const double moved = player.money - before;
    if (moved != 0) log_transaction(player, moved, category, description);
}

std::string transaction_text(const TransactionEntry& entry) {
    if (entry.text_key.empty()) return entry.description;
    // Works on a copy, so the stored params keep their key objects for the next rendering.
    Json values = entry.text_params.is_object() ? entry.text_params : Json::object();
    for (auto& [name, value] : values.items()) {
        if (!value.is_object()) continue;
        const auto key = value.find("key");
        // An object value becomes the translation of its "key" string, or an empty text when it
        // has no key or the key is not a string.
        value = key != value.end() && key->is_string() ? Json(t(key->get<std::string>())) : Json("");
    }
    // A venue is named as the player reads it now, whatever the language it was booked in.
    if (const auto venue = values.find("venue"); venue != values.end() && venue->is_string())
        *venue = name_now(venue->get<std::string>());
    return t(entry.text_key, params_from_json(values));
}

std::string category_label(const std::string& category) {
    // A linear search over the table; the first matching word gives its label key.
    for (const auto& [word, key] : kCategoryLabels)
        if (word == category) return t(key);
    return category;
}

}  // namespace tv
