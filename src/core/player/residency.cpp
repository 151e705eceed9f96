#include "core/player/residency.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(ResidentContract)

}  // namespace tv
