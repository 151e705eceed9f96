#include "core/player/preview_item.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(PreviewItem)

}  // namespace tv
