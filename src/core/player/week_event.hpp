#pragma once
// One line of a week's report. Rules return lists of these; a few carry
// extra keys of their own (the contacts' week), kept in `extra`.

#include <string>

#include "core/base/json_io.hpp"

namespace tv {

struct WeekEvent {
    std::string text;
    std::string type = "neutral";  // "good", "bad" or "neutral"
    Json extra = Json::object();

    WeekEvent() = default;
    WeekEvent(std::string text_, std::string type_)
        : text(std::move(text_)), type(std::move(type_)) {}

    Json to_dict() const {
        Json d = Json::object();
        d["text"] = text;
        d["type"] = type;
        for (auto it = extra.begin(); it != extra.end(); ++it) d[it.key()] = it.value();
        return d;
    }

    bool operator==(const WeekEvent& o) const {
        return text == o.text && type == o.type && extra == o.extra;
    }
};

}  // namespace tv
