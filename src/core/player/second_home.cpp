#include "core/player/second_home.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(SecondHome)

}  // namespace tv
