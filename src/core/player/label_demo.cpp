#include "core/player/label_demo.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(LabelDemo)

}  // namespace tv
