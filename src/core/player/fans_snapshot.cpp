/*
 * Saved-record definitions for FansSnapshot, driven by its header's field list.
 */
#include "core/player/fans_snapshot.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(FansSnapshot)

}  // namespace tv
