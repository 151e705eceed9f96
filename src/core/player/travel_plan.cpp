/*
 * Expands TV_SAVED_RECORD_DEFINE for TravelLeg and TravelPlanEntry, a planned journey's records.
 */
#include "core/player/travel_plan.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(TravelLeg)
TV_SAVED_RECORD_DEFINE(TravelPlanEntry)

}  // namespace tv
