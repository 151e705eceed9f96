#include "core/player/transaction_entry.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(TransactionEntry)

}  // namespace tv
