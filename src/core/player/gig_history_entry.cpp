/*
 * Saved-record definitions for GigHistoryEntry, driven by its header's field list.
 */
#include "core/player/gig_history_entry.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(GigHistoryEntry)

}  // namespace tv
