#pragma once
// The weekly random events. Rows are JSON objects:
//   built-in: id, text_key (translated each time the event fires), type, prob
//   user:     id, text (shown as written), type, prob, money, fans, reputation
// A row without `text_key` is a user event.
#include <vector>

#include "core/base/json_io.hpp"

namespace tv {

// The built-in events in rolling order.
const std::vector<Json>& RANDOM_EVENTS();

// RANDOM_EVENTS merged with custom_events.json; a new list on every call.
std::vector<Json> get_random_events();

}  // namespace tv
