#pragma once
// A file written by a worker thread through the atomic writer, so the caller
// does not wait for the disk: a late game's autosave runs to megabytes, and
// copying them into the file and flushing it takes longer than the rest of
// the week. A process killed meanwhile leaves the old file or the new one,
// as the atomic writer always does.

#include <filesystem>
#include <functional>
#include <string>

namespace tv {

// The writers' lanes: one worker each. Saves land in the order given among
// themselves; the small lists the turn writes every week (the highscores) go
// their own way, so a week never waits for an autosave's megabytes.
enum class WriteLane { saves, lists };

// Writes `bytes` to `path` as write_file_atomic does, on a worker. A write
// handed over before in the same lane is waited for first, so its files land
// in the order given.
// `before` runs on the worker just ahead of the write; `failed` gets the
// error's text, on the worker, when either throws; `after` runs there once
// the file is written. None may throw.
void write_file_later(std::filesystem::path path, std::string bytes, std::function<void()> before,
                      std::function<void(const std::string&)> failed, std::function<void()> after = {},
                      WriteLane lane = WriteLane::saves);

// Returns once the write handed over last has ended, written or failed: in
// every lane, or in the one given. Whatever reads or writes the folder of
// such a file waits for it first; the process waits for all on a normal exit.
void wait_for_file_writes();
void wait_for_file_writes(WriteLane lane);

}  // namespace tv
