/*
 * Saved-record definitions for BookingOffer, driven by its header's field list.
 */
#include "core/player/booking_offer.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(BookingOffer)

}  // namespace tv
