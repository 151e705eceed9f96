/*
 * Expands TV_SAVED_RECORD_DEFINE once each for RemixOffer and PendingIncome.
 */
#include "core/player/remix_offer.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(RemixOffer)
TV_SAVED_RECORD_DEFINE(PendingIncome)

}  // namespace tv
