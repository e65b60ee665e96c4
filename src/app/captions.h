// Putting the language file's texts on the main window's controls, found by their objectNames.
#pragma once

#include <QString>
#include <map>
#include <string>

class QWidget;

namespace velkaro::app {

/// `text` with every "&" doubled, so a menu item, button, check box, group or tab shows it as
/// written instead of taking it for a shortcut mark.
QString literal_caption(const QString& text);

/// Applies the texts meant for `window` (by its objectName): the key equal to that name sets the
/// title; "<control>" and "<control>.hint" (prefixed "<window>." for every window but TForm1)
/// set a control's caption and hint, "<group>.item<N>" a radio group's item N; captions show "&"
/// literally. Keys of other windows and unknown controls are skipped.
void apply_captions(QWidget& window, const std::map<std::string, std::string>& captions);

}  // namespace velkaro::app
