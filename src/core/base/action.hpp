#pragma once
// What a player's action answers. Every change a player makes from a page is a
// pair of functions in the core area its rule belongs to:
//   check_<action>(…) -> Refusal   says why not (or nothing), changes nothing;
//   <action>(…)       -> Outcome   checks again, applies, and answers once.
// A page shows the outcome's text in the footer in the outcome's colour and
// rebuilds itself; it never changes the game on its own.

#include <optional>
#include <string>
#include <utility>

#include "core/base/lang.hpp"
#include "core/base/named_format.hpp"

namespace tv {

struct Outcome {
    bool done = false;
    // Translation key of the message and its values; an empty key means the
    // action has nothing to say (the footer stays as it is).
    std::string key;
    TParams params;
    // Palette name of the message colour: "GREEN", "RED", "YELLOW", …
    std::string colour;

    static Outcome ok(std::string key, TParams params = {}, std::string colour = "GREEN") {
        return Outcome{true, std::move(key), std::move(params), std::move(colour)};
    }
    static Outcome refused(std::string key, TParams params = {}, std::string colour = "RED") {
        return Outcome{false, std::move(key), std::move(params), std::move(colour)};
    }

    explicit operator bool() const { return done; }
    // The message in the current language.
    std::string text() const { return key.empty() ? std::string() : t(key, params); }
};

// A check's answer: the refusal, or nothing when the action may go ahead.
using Refusal = std::optional<Outcome>;

}  // namespace tv
