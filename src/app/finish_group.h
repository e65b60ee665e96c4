// The settings window's "Finishing" group: the finishing cutter, scallop height, row distance,
// pattern, lifts over the top, feed and merging tolerance.
#pragma once

#include <QGroupBox>

#include "core/model/params.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace velkaro::app {

/// A field a finishing key, each read into the settings as it is typed; a refused value shows its
/// message under the fields and leaves the setting as it was.
class FinishGroup : public QGroupBox {
  public:
    FinishGroup(QWidget* parent, JobParams& params, char separator);
    /// Shows the settings' values.
    void fill();

  private:
    void typed(const char* key, QLineEdit* edit);

    JobParams& params_;
    char separator_;
    std::vector<std::pair<const char*, QLineEdit*>> fields_;
    QCheckBox* skip_top_ = nullptr;
    QLabel* error_ = nullptr;
};

}  // namespace velkaro::app
