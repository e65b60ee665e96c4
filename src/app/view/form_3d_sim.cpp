// TForm_3d's simulation: the "Simulate" button runs it as a job command, and the row under the
// view shows its report in the language file's words, the stale mark and the colours' legend.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "app/main_window.h"
#include "app/view/form_3d.h"
#include "app/view/gauge_port.h"
#include "core/sim/carved_layer.h"
#include "core/sim/sim_command.h"

namespace velkaro::app {

namespace {

// `mm` with three decimals and the job's separator.
QString mm_text(double mm, char separator) {
    // QString::number always writes '.', so the job's separator is put in its place: 1.5 with ','
    // gives "1,500".
    return QString::number(mm, 'f', 3).replace('.', QChar(separator));
}

// A square of the map's colour 0x00BBGGRR followed by `text`.
QString legend_item(std::uint32_t colour, const std::string& text) {
    // The low byte is red, so 0x000000FF becomes "#ff0000" and 0x0000FF00 becomes "#00ff00".
    const QString rgb = QStringLiteral("#%1%2%3")
                            .arg(colour & 0xFF, 2, 16, QChar('0'))
                            .arg((colour >> 8) & 0xFF, 2, 16, QChar('0'))
                            .arg((colour >> 16) & 0xFF, 2, 16, QChar('0'));
    // The caption is HTML-escaped because the label shows it inside HTML markup.
    return QStringLiteral("<span style=\"color:%1\">&#9632;</span>&nbsp;%2")
        .arg(rgb, QString::fromStdString(text).toHtmlEscaped());
}

}  // namespace

// The Cancel button is visible only until run_command returns.
void TForm_3d::ButtonSimulateClick() {
    if (!idle()) return;
    c_.ButtonSimCancel->show();
    main_.run_command([this] {
        GaugePort port(main_.ui(), c_.Gauge1);
        simulate_toolpath(main_.job(), port);
        // The Carved box is ticked from inside the command, once simulate_toolpath has returned.
        c_.CheckBoxCarved->setChecked(true);
    });
    c_.ButtonSimCancel->hide();
}

void TForm_3d::show_simulation() {
    const Geometry& g = main_.job().geometry;
    const CarvedLayer* layer = g.carved.get();
    // The legend needs colours that are still current for the job and a ticked Carved box.
    const bool coloured = layer && !layer->colours.empty() && !layer->stale(g);
    c_.LabelLegend->setVisible(coloured && c_.CheckBoxCarved->isChecked());
    if (!layer) {
        // Without a layer, the row shows only the note about a hidden layer, which may be empty.
        c_.LabelSim->setText(hidden_note_);
        return;
    }
    const char sep = main_.job().regional.decimal_separator;
    const auto text = [this](const char* key, const char* fallback) {
        return QString::fromStdString(main_.caption(key, fallback));
    };
    const HeightField& f = layer->sim.field;
    QStringList parts;
    if (!hidden_note_.isEmpty()) parts << hidden_note_;
    if (layer->stale(g)) parts << text("sim_stale", "stale \u2014 simulate again");
    parts << text("sim_cells", "cells %1 x %2 at %3 mm")
                 .arg(f.width())
                 .arg(f.height())
                 .arg(QString::number(f.cell()).replace('.', QChar(sep)));
    if (layer->sim.cutter.ball_for_none)
        parts << text("sim_ball_for_none", "tool_shape=none: simulated as a ball");
    const std::vector<RapidIntoStock>& rapids = layer->sim.rapids;
    if (rapids.empty())
        parts << text("sim_no_rapids", "no rapid into stock");
    else
        parts << text("sim_rapids", "rapids into stock: %1, the first at line %2, %3 mm deep")
                     .arg(rapids.size())
                     .arg(rapids.front().line)
                     .arg(mm_text(rapids.front().depth_mm, sep));
    if (layer->no_depth) parts << text("sim_no_depth", "switching codes, no depth to carve");
    if (const std::optional<Deviation>& d = layer->deviation)
        parts << text("sim_deviation",
                      "gouge max %1 mm, left max %2 mm, mean deviation %3 mm, within 0.05 mm %4 %")
                     .arg(mm_text(d->gouge_max, sep), mm_text(d->left_max, sep), mm_text(d->mean_abs, sep),
                          QString::number(100 * d->within_share, 'f', 1).replace('.', QChar(sep)));
    c_.LabelSim->setText(parts.join(QStringLiteral(" \u00b7 ")));
    // The legend shows the colours at full gouge, at zero deviation and at full material left, in
    // that order.
    c_.LabelLegend->setText(
        legend_item(deviation_colour(-kDeviationFullMm), main_.caption("sim_legend_gouge", "gouge")) +
        "&nbsp; " + legend_item(deviation_colour(0), main_.caption("sim_legend_within", "\u00b10.05 mm")) +
        "&nbsp; " +
        legend_item(deviation_colour(kDeviationFullMm), main_.caption("sim_legend_left", "material left")));
}

}  // namespace velkaro::app
