/*
 * Wraps a saved career-path value so that loading and saving hand it back unchanged.
 */
#include "core/player/career_path.hpp"

namespace tv {

CareerPath CareerPath::from_saved(const Json& saved) {
    CareerPath p;
    // A text becomes a name, null stays none, and any other value is held whole so that to_saved
    // returns it as it was.
    if (saved.is_string()) p.value_.emplace<std::string>(saved.get<std::string>());
    else if (!saved.is_null()) p.value_.emplace<Json>(saved);
    return p;
}

Json CareerPath::to_saved() const {
    if (const auto* name = std::get_if<std::string>(&value_)) return Json(*name);
    if (const auto* held = std::get_if<Json>(&value_)) return *held;
    return Json(nullptr);
}

}  // namespace tv
