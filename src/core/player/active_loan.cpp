#include "core/player/active_loan.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(ActiveLoan)

}  // namespace tv
