/*
 * Expands TV_SAVED_RECORD_DEFINE for ResidentContract, Mixtape and ResidentApplication.
 */
#include "core/player/residency.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(ResidentContract)
TV_SAVED_RECORD_DEFINE(Mixtape)
TV_SAVED_RECORD_DEFINE(ResidentApplication)

}  // namespace tv
