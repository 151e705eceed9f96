#pragma once
// The user's own content: JSON lists in the user-data folder, written by the
// content editor and merged over the built-in tables by id whenever a table
// is read, so an edit takes effect at the next read.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/base/action.hpp"
#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"

namespace tv {

// The text of a user entry in the current language: entry[key + "_" + lang]
// when set, else entry[key], else "".
std::string _loc(const Json& entry, const std::string& key = "name");

// A table row's text as the player reads it now: a built-in row names its
// text by a translation key under key + "_key"; a user's row has its own
// texts per language (_loc).
std::string row_text(const Json& row, const std::string& key = "name");

// The entries of a user file. A missing, unreadable or broken file, or one
// whose top level is not a list, gives an empty list; list elements that are
// not objects are dropped, because every reader indexes them as records.
std::vector<Json> _load_custom(const std::string& filename);

// The built-in rows with the user rows merged in: a user row whose non-empty
// id is a built-in id replaces that row in place, every other user row is
// appended in file order.
std::vector<Json> _merge(const std::vector<Json>& builtin, const std::vector<Json>& custom);

// The rows that carry every key a reader indexes directly: the named text
// keys as texts and the named number keys as numbers. Incomplete rows (from
// a hand-edited file or an old backup) are left out rather than failing a
// reader deep inside a page or the weekly turn.
std::vector<Json> keep_complete(std::vector<Json> rows,
                                std::initializer_list<const char*> text_keys,
                                std::initializer_list<const char*> number_keys);

// _merge(builtin, keep_complete(_load_custom(filename), text_keys,
// number_keys)), made again only when the user's file reads differently (its
// cache hands out another parse): the weekly turn asks for the same tables
// again and again. `builtin` must be a table that lives and stays as it is.
std::shared_ptr<const std::vector<Json>> shared_merge(const std::string& filename, const std::vector<Json>& builtin,
                                                      std::initializer_list<const char*> text_keys,
                                                      std::initializer_list<const char*> number_keys);

// Whether a user content file holds what its reader takes: a list of
// records (objects) whose numbers, at any depth, lie within the widest
// whole number the game reads (rec::kWideFieldLimit). The refusal names the
// file as `member`, the entry (from 1) and the field; nothing when it holds.
// `texts_allowed`: plain texts may stand for records (the style list).
Refusal check_custom_records(const std::string& member, const Json& value, bool texts_allowed = false);

// The refusal of one entry's field: `key` with `member`, `entry` and `field`.
Outcome entry_refusal(const std::string& key, const std::string& member, std::size_t entry,
                      const std::string& field);

// Writes a whole user file (a JSON list, indent 2, non-ASCII kept), creating
// the user-data folder when needed. False when the file cannot be written,
// with the reason in `reason` when given.
bool save_custom_entries(const std::string& filename, const std::vector<Json>& entries,
                         std::string* reason = nullptr);

}  // namespace tv
