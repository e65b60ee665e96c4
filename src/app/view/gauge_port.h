// A port for commands started from the 3D view's windows: their progress goes to the 3D window's
// gauge, everything else to the main window's port.
#pragma once

#include <QProgressBar>
#include <algorithm>

#include "core/model/ui_port.h"

namespace velkaro::app {

/// The main window's port with the gauge moved to `gauge`.
class GaugePort : public ForwardingUiPort {
  public:
    GaugePort(UiPort& main, QProgressBar* gauge) : ForwardingUiPort(main), gauge_(gauge) {}
    void gauge_max(int maximum) override { gauge_->setMaximum(std::max(maximum, 0)); }
    void gauge_pos(int position) override { gauge_->setValue(position); }

  private:
    QProgressBar* gauge_;
};

}  // namespace velkaro::app
