// Putting the language file's texts on the main window's controls, found by their objectNames.
#pragma once

#include <map>
#include <string>

class QWidget;

namespace velkaro::app {

/// Applies the texts meant for `window` (by its objectName): the key equal to that name sets the
/// title; "<control>" and "<control>.hint" (prefixed "<window>." for every window but TForm1)
/// set a control's caption and hint. Keys of other windows and unknown controls are skipped.
void apply_captions(QWidget& window, const std::map<std::string, std::string>& captions);

}  // namespace velkaro::app
