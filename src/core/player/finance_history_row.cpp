/*
 * Saved-record definitions for FinanceHistoryRow, driven by its header's field list.
 */
#include "core/player/finance_history_row.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(FinanceHistoryRow)

}  // namespace tv
