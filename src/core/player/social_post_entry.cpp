/*
 * Expands TV_SAVED_RECORD_DEFINE for SocialPostEntry, the social page's weekly post record.
 */
#include "core/player/social_post_entry.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(SocialPostEntry)

}  // namespace tv
