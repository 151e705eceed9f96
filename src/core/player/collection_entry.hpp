#pragma once
// What a saved collection entry keeps: the catalogue's plain keys, the
// harmonic key in both spellings, and what tells own productions and
// remixes apart. Runtime links (the own track behind an entry) and decoded
// pictures never reach the file. The collection, the set lists and the
// mixtapes' tracklists are all saved through these.

#include <vector>

#include "core/base/json_io.hpp"

namespace tv {

// A number the game can use: present, numeric and not zero.
bool entry_number_usable(const Json& entry, const char* key);

// The defaults a loaded entry gets without drawing. Stored data, not shown
// text: the same in every language, so a save reads alike everywhere. A
// save applies them too, so a load finds nothing of this to change.
void apply_fixed_entry_defaults(Json& entry);

// The entry as saved. A rival's pictures are never shown; kept, they would
// make a save of fifteen megabytes.
Json clean_entry(const Json& entry, bool rival, bool with_defaults);

// Whether clean_entry would give the entry back as it stands, so a writer
// may take it without the copy.
bool entry_saved_as_is(const Json& entry, bool rival, bool with_defaults);

// The objects of a list, cleaned; anything else is no entry and is left out.
Json clean_entries(const Json& list, bool rival, bool with_defaults);
Json clean_entries(const std::vector<Json>& list, bool rival, bool with_defaults);

}  // namespace tv
