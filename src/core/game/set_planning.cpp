/*
 * Provides helpers for planning a set from the collection's JSON records. same_record decides
 * whether two records are the same track, and in_set, collection_for_set and the set actions build
 * on it. set_bookings turns a player's accepted gigs and residency contracts into the keys that
 * sets are stored under. bpm_text formats a record's tempo for display.
 */
#include "core/game/set_planning.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/numbers.hpp"
#include "core/content/venues.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

std::string lower_ascii_utf8(std::string s) {
    // Style names and search words are compared case-blind; the German
    // capitals are folded as well.
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 'A' && c <= 'Z') {
            out += char(c - 'A' + 'a');
        } else if (c == 0xC3 && i + 1 < s.size()) {
            unsigned char d = static_cast<unsigned char>(s[i + 1]);
            if (d == 0x84 || d == 0x96 || d == 0x9C) d = static_cast<unsigned char>(d + 0x20);
            out += char(c);
            out += char(d);
            ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string text_field(const Json& t, const char* key) {
    if (!t.is_object()) return {};
    const auto it = t.find(key);
    return it != t.end() && it->is_string() ? it->get<std::string>() : std::string();
}

double hype_of(const Json& t) {
    if (!t.is_object()) return 0.0;
    const auto it = t.find("hype");
    return it != t.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

bool same_record(const Json& a, const Json& b) {
    // Records that are not objects compare by plain equality.
    if (!a.is_object() || !b.is_object()) return a == b;
    const std::string file_a = text_field(a, "_file_path");
    const std::string file_b = text_field(b, "_file_path");
    // A file path on only one side falls through to title and artist.
    if (!file_a.empty() && !file_b.empty()) return file_a == file_b;
    const std::string title = text_field(a, "title");
    const std::string artist = text_field(a, "artist");
    // A record with neither says nothing of which track it is.
    if (title.empty() && artist.empty()) return a == b;
    return title == text_field(b, "title") && artist == text_field(b, "artist");
}

bool in_set(const std::vector<Json>& set, const Json& track) {
    return std::any_of(set.begin(), set.end(), [&track](const Json& s) { return same_record(s, track); });
}

std::vector<SetBooking> set_bookings(const Player& p) {
    std::vector<SetBooking> out;
    for (const auto& o : p.booking_offers) {
        if (!o.accepted) continue;
        SetBooking b;
        // An offer without an id uses its venue id, else "?"; the label reads like "GIG: name
        // (W5)".
        b.id = o.id ? *o.id : (o.venue_id.empty() ? "?" : o.venue_id);
        b.venue_name = o.venue_name.empty() ? "?" : name_now(o.venue_name);
        b.label = "GIG: " + b.venue_name + " (W" + (o.week ? std::to_string(*o.week) : std::string("?")) + ")";
        b.venue_id = o.venue_id.empty() ? "_default" : o.venue_id;
        out.push_back(std::move(b));
    }
    for (const auto& c : p.resident_contracts) {
        SetBooking b;
        // A residency's key is "resident_" plus the club id, so two contracts with the same club
        // get the same key.
        b.id = "resident_" + (c.club_id.empty() ? std::string("?") : c.club_id);
        b.venue_name = c.club_name.empty() ? "?" : name_now(c.club_name);
        b.label = "RESIDENT: " + b.venue_name;
        b.venue_id = c.club_id.empty() ? "_default" : c.club_id;
        b.is_resident = true;
        out.push_back(std::move(b));
    }
    return out;
}

std::vector<Json> collection_for_set(const std::vector<Json>& library, const std::vector<Json>& set,
                                     const std::string& search, const std::optional<std::string>& style,
                                     const VenueGenreProfile& profile) {
    const std::string q = lower_ascii_utf8(search);
    const std::optional<std::string> word = style ? std::optional(lower_ascii_utf8(*style)) : std::nullopt;
    struct Entry {
        const Json* track;
        bool fits;
        double hype;
    };
    std::vector<Entry> kept;
    for (const Json& t : library) {
        if (in_set(set, t)) continue;
        // An empty search text keeps everything, and so does an empty style word, since every
        // string contains it.
        if (!q.empty()) {
            const bool hit = lower_ascii_utf8(text_field(t, "title")).find(q) != std::string::npos ||
                             lower_ascii_utf8(text_field(t, "artist")).find(q) != std::string::npos ||
                             lower_ascii_utf8(text_field(t, "style")).find(q) != std::string::npos;
            if (!hit) continue;
        }
        if (word) {
            const bool hit = lower_ascii_utf8(text_field(t, "style")).find(*word) != std::string::npos ||
                             lower_ascii_utf8(text_field(t, "genre")).find(*word) != std::string::npos;
            if (!hit) continue;
        }
        // These pointers into library stay valid because library is not changed here; a record
        // without numeric hype counts as 0.
        kept.push_back({&t, track_fits_venue(t, profile), hype_of(t)});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) {
        if (a.fits != b.fits) return a.fits;
        return a.hype > b.hype;
    });
    std::vector<Json> out;
    out.reserve(kept.size());
    for (const Entry& e : kept) out.push_back(*e.track);
    return out;
}

std::string bpm_text(const Json& track) {
    if (!track.is_object()) return "?";
    const auto it = track.find("bpm");
    if (it == track.end() || it->is_null()) return "?";
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    // Fractional tempos round half to even: 127.6 gives 128, and 128.5 also gives 128.
    if (it->is_number()) return std::to_string(round_half_even_int(it->get<double>()));
    if (it->is_string()) return it->get<std::string>();
    // Any other type, such as a bool, is shown as its JSON text.
    return it->dump();
}

}  // namespace tv
