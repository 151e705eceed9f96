#include "core/player/track.hpp"

#include <algorithm>
#include <stdexcept>

#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"

namespace tv {

Track::Track(std::string title_, std::string genre_, double quality_, std::string owner_, int week)
    : title(std::move(title_)),
      genre(std::move(genre_)),
      quality(quality_),
      owner(std::move(owner_)),
      week_created(week),
      hype(quality_ * 0.8) {}

double Track::tick_week(int current_week) {
    if (!released) return 0.0;
    // A released track without a release week counts as released this week
    // rather than failing the whole weekly turn.
    const int age = current_week - release_week.value_or(current_week);

    // A fresh release builds up for a month, then the attention fades.
    if (age < 4) {
        hype = std::min(1.0, hype * 1.05);
    } else if (age < 12) {
        hype *= 0.96;
    } else {
        hype *= 0.92;
    }
    // Old catalogue keeps a trickle of listeners.
    if (age > 104) hype = std::min(0.5, hype + 0.002);
    hype = std::max(0.01, hype);

    weekly_streams = trunc_toward_zero(hype * quality * static_cast<double>(rng().randint(200, 2000)));
    streams += weekly_streams;
    const double earned = static_cast<double>(weekly_streams) * 0.004;
    earned_total += earned;
    return earned;
}

Json Track::to_dict() const {
    Json d = Json::object();
    d["title"] = title;
    d["genre"] = genre;
    d["quality"] = quality;
    d["owner"] = owner;
    d["week_created"] = week_created;
    d["streams"] = streams;
    d["released"] = released;
    d["release_week"] = release_week ? Json(*release_week) : Json();
    d["hype"] = hype;
    d["earned_total"] = earned_total;
    return d;
}

Track Track::from_dict(const Json& d) {
    if (!d.is_object()) throw std::invalid_argument("track record is not an object");
    for (const char* key : {"title", "genre", "quality", "owner", "week_created"}) {
        if (!d.contains(key)) throw std::invalid_argument(std::string("track record lacks ") + key);
    }
    Track t(d["title"].get<std::string>(), d["genre"].get<std::string>(),
            d["quality"].get<double>(), d["owner"].get<std::string>(),
            static_cast<int>(trunc_toward_zero(d["week_created"].get<double>())));
    t.streams = rec::whole(d, "streams", t.streams);
    t.released = rec::flag(d, "released", t.released);
    t.release_week = rec::opt_int(d, "release_week");
    t.hype = rec::num(d, "hype", 0.5);
    t.earned_total = rec::num(d, "earned_total", t.earned_total);
    return t;
}

}  // namespace tv
