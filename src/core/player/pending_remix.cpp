/*
 * Expands the saved-record definition for PendingRemix, declared in its header.
 */
#include "core/player/pending_remix.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(PendingRemix)

}  // namespace tv
