#pragma once
// Qt's own texts (the Yes and No of a message box, the file dialog's
// captions) in the game's language: Qt's German translation is installed
// while German is current and taken out again for English. Qt's number
// boxes take the language's number form.

namespace tv::ui {

// Installs or removes Qt's translation for the language now current.
// Returns whether Qt speaks that language afterwards (false when German is
// current and Qt's German file is missing).
bool follow_language_in_qt();

}  // namespace tv::ui
