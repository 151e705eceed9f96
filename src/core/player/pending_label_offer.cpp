/*
 * Expands the saved-record definition for PendingLabelOffer, declared in its header.
 */
#include "core/player/pending_label_offer.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(PendingLabelOffer)

}  // namespace tv
