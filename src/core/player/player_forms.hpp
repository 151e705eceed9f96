#pragma once
// The saved forms a player's fields take beyond the plain ones, for the
// player's field list and the loader's checks.

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/field_list.hpp"
#include "core/player/collection_entry.hpp"
#include "core/player/player.hpp"

namespace tv::rec {

// The saved forms a player's fields take beyond the plain ones. Each wraps
// the field; the writer gets what it needs to know about the owner (a rival's
// pictures are never written), the reader only the value.
namespace player_form {

inline constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

// Records held as plain objects: anything else is no record, neither
// written nor read.
template <class T>
struct Objects {
    T& value;
};

// A list of ids that an old save kept as a single text.
template <class T>
struct IdList {
    T& value;
};

// Collection entries, cleaned as they are written.
template <class T>
struct Entries {
    T& value;
    bool rival;
    bool with_defaults;
};

// A log that keeps its newest `Read` entries and writes its newest `Write`.
template <class T, std::size_t Write, std::size_t Read>
struct Newest {
    T& value;
};

// An object read only when it holds something; written as it stands.
template <class T>
struct Filled {
    T& value;
};

// An object a plan must be; anything else keeps the default plan.
template <class T>
struct PlanObject {
    T& value;
};

// A list taken whole or not at all: one broken event costs the list, not the game.
template <class T>
struct AllOrNothing {
    T& value;
};

// The own tracks with the studio's marks after their ten production
// fields; a broken track refuses the load, naming its place.
template <class T>
struct OwnTracks {
    T& value;
};

// The own label: none for any "empty" value an old save may hold; anything
// else that is no object refuses the load.
template <class T>
struct OwnLabelForm {
    T& value;
};

// The mixtapes, the applications with their mixtape, and the set lists:
// their tracklists are cleaned like the collection.
template <class T>
struct Mixtapes {
    T& value;
    bool rival;
};
template <class T>
struct Applications {
    T& value;
    bool rival;
};
template <class T>
struct SetLists {
    T& value;
    bool rival;
};

// Records written as an empty object when there is nothing in them, and
// read only when something is.
template <class T>
struct EmptyAsObject {
    T& value;
};

}  // namespace player_form

template <class T>
struct IsWrapper<player_form::Objects<T>> : std::true_type {};
template <class T>
struct IsWrapper<player_form::IdList<T>> : std::true_type {};
template <class T>
struct IsWrapper<player_form::Entries<T>> : std::true_type {};
template <class T, std::size_t W, std::size_t R>
struct IsWrapper<player_form::Newest<T, W, R>> : std::true_type {};
template <class T>
struct IsWrapper<player_form::Filled<T>> : std::true_type {};
template <class T>
struct IsWrapper<player_form::PlanObject<T>> : std::true_type {};
template <class T>
struct IsWrapper<player_form::AllOrNothing<T>> : std::true_type {};
template <class T>
struct IsWrapper<player_form::OwnTracks<T>> : std::true_type {};
template <class T>
struct IsWrapper<player_form::OwnLabelForm<T>> : std::true_type {};
template <class T>
struct IsWrapper<player_form::Mixtapes<T>> : std::true_type {};
template <class T>
struct IsWrapper<player_form::Applications<T>> : std::true_type {};
template <class T>
struct IsWrapper<player_form::SetLists<T>> : std::true_type {};
template <class T>
struct IsWrapper<player_form::EmptyAsObject<T>> : std::true_type {};

namespace player_form {

// Empty in the loose sense an old save may use for "none": null, false, 0,
// "", [] or {}.
inline bool is_blank(const Json& v) {
    if (v.is_null()) return true;
    if (v.is_boolean()) return !v.get<bool>();
    if (v.is_number()) return v.get<double>() == 0.0;
    if (v.is_string()) return v.get_ref<const std::string&>().empty();
    if (v.is_array() || v.is_object()) return v.empty();
    return false;
}

// The studio's marks on an own track, kept after its ten production fields.
template <class S, class V>
void track_marks(S& tr, V& v) {
    v("label", tr.label);
    v("label_own", tr.label_own);
    v("style", tr.style);
    v("key", tr.key);
    v("bpm", tr.bpm);
    v("energy", tr.energy);
    v("went_viral", tr.went_viral);
}

// The field wrapped in a form, the form's own values after it.
template <template <class> class W, class T, class... Extra>
W<T> as(T& field, Extra... extra) {
    return W<T>{field, extra...};
}
template <std::size_t Write, std::size_t Read, class T>
Newest<T, Write, Read> newest(T& field) {
    return Newest<T, Write, Read>{field};
}

inline bool read_objects(const Json& j, std::vector<Json>& out) {
    if (!j.is_array()) return false;
    out.clear();
    out.reserve(j.size());
    for (const Json& e : j)
        if (e.is_object()) out.push_back(e);
    return true;
}

inline Json write_objects(const std::vector<Json>& list) {
    Json a = Json::array();
    for (const Json& e : list)
        if (e.is_object()) a.push_back(e);
    return a;
}

[[noreturn]] inline void refuse_field(const std::string& key) {
    throw std::invalid_argument("missing or invalid field: " + key);
}

// A mixtape as saved: its name, week and score as held, its tracklist cleaned.
inline Json saved_mixtape(const Mixtape& m, bool rival) {
    Json out = m.to_dict();
    out["tracklist"] = clean_entries(m.tracklist, rival, false);
    return out;
}

}  // namespace player_form

template <class T>
struct Codec<player_form::Objects<T>> {
    static Json write(const player_form::Objects<T>& v) { return player_form::write_objects(v.value); }
    static bool read(const Json& j, std::vector<Json>& out) { return player_form::read_objects(j, out); }
};

template <class T>
struct Codec<player_form::IdList<T>> {
    static Json write(const player_form::IdList<T>& v) { return Codec<std::vector<std::string>>::write(v.value); }
    static bool read(const Json& j, std::vector<std::string>& out) {
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            out = s.empty() ? std::vector<std::string>{} : std::vector<std::string>{s};
            return true;
        }
        return Codec<std::vector<std::string>>::read(j, out);
    }
};

template <class T>
struct Codec<player_form::Entries<T>> {
    static constexpr bool streamed = true;
    static Json write(const player_form::Entries<T>& v) { return clean_entries(v.value, v.rival, v.with_defaults); }
    static bool read(const Json& j, std::vector<Json>& out) { return player_form::read_objects(j, out); }
};

// The collection is most of a save: written straight into the text, an
// entry copied only where cleaning changes it.
template <class T>
struct TextCodec<player_form::Entries<T>> {
    static void write(TextOut& o, const player_form::Entries<T>& v) {
        ContainerText list(o, '[', ']');
        for (const Json& e : v.value) {
            if (!e.is_object()) continue;
            TextOut at = list.next();
            if (entry_saved_as_is(e, v.rival, v.with_defaults)) write_text_value(at, e);
            else write_text_value(at, clean_entry(e, v.rival, v.with_defaults));
        }
        list.close();
    }
};

template <class T, std::size_t W, std::size_t R>
struct Codec<player_form::Newest<T, W, R>> {
    using Bare = std::remove_const_t<T>;
    static Json write(const player_form::Newest<T, W, R>& v) {
        Json a = Json::array();
        const std::size_t from = v.value.size() > W ? v.value.size() - W : 0;
        for (std::size_t i = from; i < v.value.size(); ++i)
            a.push_back(Codec<typename Bare::value_type>::write(v.value[i]));
        return a;
    }
    static bool read(const Json& j, Bare& out) {
        if (!Codec<Bare>::read(j, out)) return false;
        if (out.size() > R) out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(out.size() - R));
        return true;
    }
};

template <class T>
struct Codec<player_form::Filled<T>> {
    using Bare = std::remove_const_t<T>;
    static Json write(const player_form::Filled<T>& v) { return Codec<Bare>::write(v.value); }
    static bool read(const Json& j, Bare& out) {
        if (!j.is_object() || j.empty()) return false;
        return Codec<Bare>::read(j, out);
    }
};

template <class T>
struct Codec<player_form::PlanObject<T>> {
    static Json write(const player_form::PlanObject<T>& v) { return v.value; }
    static bool read(const Json& j, Json& out) {
        if (!j.is_object()) return false;
        out = j;
        return true;
    }
};

template <class T>
struct Codec<player_form::AllOrNothing<T>> {
    using Bare = std::remove_const_t<T>;
    static Json write(const player_form::AllOrNothing<T>& v) { return Codec<Bare>::write(v.value); }
    static bool read(const Json& j, Bare& out) {
        if (!j.is_array() || !std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_object(); }))
            return false;
        return Codec<Bare>::read(j, out);
    }
};

template <class T>
struct Codec<player_form::OwnTracks<T>> {
    static Json write(const player_form::OwnTracks<T>& v) {
        Json tracks = Json::array();
        for (const Track& tr : v.value) {
            Json td = tr.to_dict();
            FieldWriter w(td);
            player_form::track_marks(tr, w);
            tracks.push_back(std::move(td));
        }
        return tracks;
    }
    static bool read(const Json& j, std::vector<Track>& out) {
        if (!j.is_array()) return false;
        out.clear();
        for (std::size_t i = 0; i < j.size(); ++i) {
            const Json& td = j[i];
            try {
                Track tr = Track::from_dict(td);
                FieldReader marks(td);
                player_form::track_marks(tr, marks);
                out.push_back(std::move(tr));
            } catch (const std::invalid_argument& e) {
                const std::string what = e.what();
                const std::size_t colon = what.rfind(": ");
                player_form::refuse_field("tracks[" + std::to_string(i) + "]." +
                                          (colon == std::string::npos ? what : what.substr(colon + 2)));
            }
        }
        return true;
    }
};

template <class T>
struct Codec<player_form::OwnLabelForm<T>> {
    static Json write(const player_form::OwnLabelForm<T>& v) { return Codec<std::optional<OwnLabel>>::write(v.value); }
    static bool read(const Json& j, std::optional<OwnLabel>& out) {
        if (player_form::is_blank(j)) return false;
        if (!j.is_object()) player_form::refuse_field("own_label");
        out = OwnLabel::from_dict(j);
        return true;
    }
};

template <class T>
struct Codec<player_form::Mixtapes<T>> {
    static Json write(const player_form::Mixtapes<T>& v) {
        Json a = Json::array();
        for (const Mixtape& m : v.value) a.push_back(player_form::saved_mixtape(m, v.rival));
        return a;
    }
    static bool read(const Json& j, std::vector<Mixtape>& out) { return Codec<std::vector<Mixtape>>::read(j, out); }
};

template <class T>
struct Codec<player_form::Applications<T>> {
    // The application keeps its mixtape, cleaned like the player's own.
    static Json write(const player_form::Applications<T>& v) {
        Json apps = Json::array();
        for (const ResidentApplication& a : v.value) {
            Json app = a.to_dict();
            if (a.mixtape) app["mixtape"] = player_form::saved_mixtape(*a.mixtape, v.rival);
            apps.push_back(std::move(app));
        }
        return apps;
    }
    static bool read(const Json& j, std::vector<ResidentApplication>& out) {
        return Codec<std::vector<ResidentApplication>>::read(j, out);
    }
};

template <class T>
struct Codec<player_form::SetLists<T>> {
    static Json write(const player_form::SetLists<T>& v) {
        Json sets = Json::object();
        for (const auto& [key, list] : v.value) sets[key] = clean_entries(list, v.rival, false);
        return sets;
    }
    static bool read(const Json& j, std::map<std::string, std::vector<LibraryTrack>>& out) {
        if (!j.is_object()) return false;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!it.value().is_array()) continue;
            std::vector<LibraryTrack>& list = out[it.key()];
            for (const Json& e : it.value())
                if (e.is_object()) list.push_back(e);
        }
        return true;
    }
};

template <class T>
struct Codec<player_form::EmptyAsObject<T>> {
    using Bare = std::remove_const_t<T>;  // std::optional<R>
    using Record = typename Bare::value_type;
    static Json write(const player_form::EmptyAsObject<T>& v) {
        return v.value && !is_empty(*v.value) ? v.value->to_dict() : Json::object();
    }
    static bool read(const Json& j, Bare& out) {
        if (!j.is_object() || j.empty()) return false;
        Record r{};
        if (!Codec<Record>::read(j, r) || unused_when_read(r)) return false;
        out = std::move(r);
        return true;
    }

private:
    static bool is_empty(const CityReputation& c) { return c.reps.empty(); }
    static bool is_empty(const NetworkSystem& n) { return n.npcs.empty(); }
    // A network without contacts is drawn afresh when first needed; a city
    // map read is kept even when none of its values could be read.
    static bool unused_when_read(const CityReputation&) { return false; }
    static bool unused_when_read(const NetworkSystem& n) { return n.npcs.empty(); }
};

}  // namespace tv::rec
