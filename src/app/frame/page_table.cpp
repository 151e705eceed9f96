#include "app/frame/page_table.hpp"

#include <algorithm>
#include <stdexcept>

#include <type_traits>

#include "core/base/record_fields.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

using G = NavGroupId;

// A remix request, as a plain record or as its own type.
template <class R>
std::string remix_status(const R& request) {
    if constexpr (std::is_same_v<R, Json>)
        return rec::text(request, "status", "");
    else
        return request.status;
}

PageRow placeholder(const char* id, const char* label_key, const char* tooltip_key, G group, char letter = 0,
                    BadgeRule badge = {}) {
    return {id, label_key, tooltip_key, group, letter, std::move(badge), nullptr};
}

// Studio and remix requests are counted here until their pages register
// their own rows with the rule.
BadgeRule unreleased_track_badge() {
    return {[](const Player& p) {
                for (const Track& track : p.tracks)
                    if (!track.released) return QString::fromUtf8("●");
                return QString();
            },
            nullptr};
}

BadgeRule new_remix_request_badge() {
    // Only requests that came after the last visit count: an old request that
    // expired must not hide a new open one.
    return {[](const Player& p) {
                for (size_t i = static_cast<size_t>(std::max(0, p._remix_seen)); i < p.pending_remixes.size(); ++i)
                    if (remix_status(p.pending_remixes[i]) == "open") return QString::fromUtf8("●");
                return QString();
            },
            [](Player& p) { p._remix_seen = static_cast<int>(p.pending_remixes.size()); }};
}

// Navigation order; a library's row takes its placeholder's place.
std::vector<PageRow> initial_rows() {
    return {
        placeholder("dashboard", "tab_lbl_dashboard", "tab_tooltip_dashboard", G::spielen, 'D'),
        placeholder("plan", "tab_lbl_weekplan", "tab_tooltip_weekplan", G::spielen, 'W'),
        placeholder("booking", "tab_lbl_booking", "tab_tooltip_booking", G::spielen, 'B'),
        placeholder("set", "tab_lbl_set", "tab_tooltip_set", G::spielen),
        placeholder("events", "tab_lbl_events", "tab_tooltip_events", G::spielen),
        placeholder("shop", "tab_lbl_shop", "tab_tooltip_shop", G::karriere, 'S'),
        placeholder("library", "tab_lbl_library", "tab_tooltip_library", G::karriere),
        placeholder("produktion", "tab_lbl_studio", "tab_tooltip_produktion", G::karriere, 'P',
                    unreleased_track_badge()),
        placeholder("social", "tab_lbl_social", "tab_tooltip_social", G::karriere),
        placeholder("label", "tab_lbl_label", "tab_tooltip_label", G::karriere, 'L'),
        placeholder("tour", "tab_lbl_tour", "tab_tooltip_tour", G::karriere, 'T'),
        placeholder("resident", "tab_lbl_resident", "tab_tooltip_resident", G::karriere),
        placeholder("endgame", "tab_lbl_endgame", "tab_tooltip_endgame", G::karriere),
        placeholder("skilltree", "tab_lbl_skills", "tab_tooltip_skilltree", G::entwicklung),
        placeholder("netzwerk", "tab_lbl_netzwerk", "tab_tooltip_netzwerk", G::entwicklung, 'N'),
        placeholder("merch", "tab_lbl_merch", "tab_tooltip_merch", G::entwicklung),
        placeholder("finanzen", "tab_lbl_finanzen", "tab_tooltip_finanzen", G::entwicklung, 'F'),
        placeholder("markt", "tab_lbl_markt", "tab_tooltip_markt", G::entwicklung, 'M'),
        placeholder("profil", "tab_lbl_profil", "tab_tooltip_profil", G::info),
        placeholder("achievements", "tab_lbl_achievements", "tab_tooltip_achievements", G::info, 'A'),
        placeholder("rivals", "tab_lbl_rivals", "tab_tooltip_rivals", G::info),
        placeholder("charts", "tab_lbl_charts", "tab_tooltip_charts", G::info),
        placeholder("kalender", "tab_lbl_kalender", "tab_tooltip_kalender", G::info),
        placeholder("weltkarte", "tab_lbl_weltkarte", "tab_tooltip_weltkarte", G::info),
        placeholder("presse", "tab_lbl_presse", "tab_tooltip_presse", G::info),
        placeholder("score", "tab_lbl_score", "tab_tooltip_score", G::info),
        placeholder("settings", "tab_lbl_settings", "tab_tooltip_settings", G::info),
        placeholder("credits", "tab_lbl_credits", "tab_tooltip_credits", G::info),
        placeholder("remix", "", "", G::none, 'R', new_remix_request_badge()),
        placeholder("mixtape", "", "", G::none),
        placeholder("reise", "", "", G::none),
    };
}

std::vector<PageRow>& rows() {
    static std::vector<PageRow> table = initial_rows();
    return table;
}

PageRow* find_row(const std::string& tab_id) {
    auto& table = rows();
    auto it = std::find_if(table.begin(), table.end(), [&](const PageRow& r) { return r.id == tab_id; });
    return it == table.end() ? nullptr : &*it;
}

}  // namespace

const std::vector<std::string>& tab_ids() {
    static const std::vector<std::string> ids = {
        "dashboard", "plan",     "booking", "shop",   "library",   "set",     "events", "produktion",
        "finanzen",  "achievements", "settings", "skilltree", "merch", "resident", "endgame", "netzwerk",
        "markt",     "profil",   "presse",  "remix",  "label",     "tour",    "score",  "kalender",
        "reise",     "weltkarte", "mixtape", "social", "rivals",   "charts",  "credits"};
    return ids;
}

void register_page(PageRow row) {
    PageRow* place = find_row(row.id);
    if (!place) throw std::logic_error("page table: '" + row.id + "' is not a tab id");
    if (place->builder) throw std::logic_error("page table: '" + row.id + "' is registered twice");
    if (!row.builder) throw std::logic_error("page table: '" + row.id + "' comes without a builder");
    if (row.letter != 0) {
        if (row.letter < 'A' || row.letter > 'Z')
            throw std::logic_error("page table: '" + row.id + "' has a letter that is no key");
        for (const PageRow& other : rows())
            if (other.id != row.id && other.letter == row.letter)
                throw std::logic_error("page table: '" + row.id + "' takes the letter of '" + other.id + "'");
    }
    *place = std::move(row);
}

const std::vector<PageRow>& page_rows() { return rows(); }

const PageRow* page_row(const std::string& tab_id) { return find_row(tab_id); }

bool override_tab_builder(const std::string& tab_id, TabBuilder builder) {
    PageRow* row = find_row(tab_id);
    if (!row) return false;
    row->builder = std::move(builder);
    return true;
}

}  // namespace tv::ui
