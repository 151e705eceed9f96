#pragma once
// The shop catalogues: DJ and production gear, software and music
// distributors. Each row is a JSON object so that a user's own entries keep
// every key the content editor gave them.
//
// Gear rows:        id, name, cat ("dj" | "prod"), price, quality, desc
// Software rows:    id, name, monthly, onetime, prod_quality, dj_quality, crash_risk, desc
// Distributor rows: id, name, desc, monthly, royalty, hype_bonus, playlist_chance, min_stage
//
// A built-in row whose text is translated keeps its key under "name_key" or
// "desc_key" beside the German text; pages show row_text(row, "name"), in
// the language of the moment. The get_ functions merge the user's files
// over the tables afresh on every call.
#include <optional>
#include <memory>
#include <vector>

#include "core/base/json_io.hpp"

namespace tv {

// A price or fee of a shop row: its number when that is finite and not
// negative, `missing` when the key is absent, nothing otherwise. A row
// without a usable price is neither listed nor sold.
std::optional<double> catalog_price(const Json& row, const char* key,
                                    std::optional<double> missing = std::nullopt);

// The built-in rows alone, in shop order.
const std::vector<Json>& EQUIPMENT_CATALOG();
const std::vector<Json>& SOFTWARE_CATALOG();
const std::vector<Json>& DISTRIBUTOR_CATALOG();

// The name of a gear item as the player reads it now; its id when the
// catalogue has no such item.
std::string gear_name(const std::string& id);

// Built-ins merged with custom_equipment.json, custom_software.json and
// custom_distributors.json: a user row with a built-in id takes that row's
// place, other user rows follow in file order. A new list on every call.
std::vector<Json> get_equipment_catalog();
std::vector<Json> get_software_catalog();
std::vector<Json> get_distributor_catalog();
// The merged equipment list without a copy, kept while the user's file reads
// the same: a gig and the turn look a row up many times a week.
std::shared_ptr<const std::vector<Json>> shared_equipment_catalog();
// The same for software and distributors: a rival's turn reads both once.
std::shared_ptr<const std::vector<Json>> shared_software_catalog();
std::shared_ptr<const std::vector<Json>> shared_distributor_catalog();

}  // namespace tv
