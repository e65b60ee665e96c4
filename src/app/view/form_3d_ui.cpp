// Building TForm_3d's controls: the panel above, rows of boxes, buttons and fields below,
// each row keeping its controls usable at the window's smallest size.
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/view/form_3d.h"
#include "app/widgets.h"

namespace velkaro::app {

namespace {

// Check boxes take no keyboard focus, so clicking one leaves focus where it was, such as on the
// slider.
QCheckBox* box(QWidget* parent, const char* name, const char* caption, const char* hint = "") {
    auto* b = make<QCheckBox>(parent, name, caption, hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

void TForm_3d::build() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(2);
    // The panel gets this window as its owner, and the owner's methods receive the panel's mouse,
    // start and paint calls.
    c_.Panel1 = new GlPanel(this, *this);
    c_.Panel1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    c_.Panel1->setMinimumHeight(120);
    // Stretch 1 gives the panel all extra height; the strip keeps its natural height.
    root->addWidget(c_.Panel1, 1);

    auto* strip = new QWidget(this);
    auto* rows = new QVBoxLayout(strip);
    rows->setContentsMargins(4, 0, 4, 4);
    auto* top = new QHBoxLayout;
    auto* middle = new QHBoxLayout;
    auto* bottom = new QHBoxLayout;
    auto* carved = new QHBoxLayout;
    // The four rows stack top to bottom in this order: boxes, playback, fields, simulation.
    for (QHBoxLayout* row : {top, middle, bottom, carved}) rows->addLayout(row);
    root->addWidget(strip);

    c_.CheckBox2 = box(strip, "CheckBox2", "Light");
    c_.CheckBox5 = box(strip, "CheckBox5", "bmp", "Points 2D bitmaps grayscale");
    c_.CheckBox3 = box(strip, "CheckBox3", "P3D", "Points 3D");
    c_.CheckBox4 = box(strip, "CheckBox4", "CNC", "G-code lines");
    c_.cbv = box(strip, "cbv", "V");
    c_.CheckBox1 = box(strip, "CheckBox1", "Swing", "automatic rotation");
    c_.CheckBoxZColour = box(strip, "CheckBoxZColour", "Z colours", "feed moves coloured by their depth");
    // Z colours and Imports (see below) start ticked; the other boxes start clear.
    c_.CheckBoxZColour->setChecked(true);
    c_.Gauge1 = make<QProgressBar>(strip, "Gauge1");
    c_.Gauge1->setMaximumWidth(120);
    c_.Gauge1->setMinimumWidth(60);
    c_.SpeedButton1 = make<QToolButton>(strip, "SpeedButton1", "=");
    c_.SpeedButtonFit = make<QToolButton>(strip, "SpeedButtonFit", "Fit", "frame the whole model");
    c_.SpeedButton4 = make<QToolButton>(strip, "SpeedButton4", "45");
    c_.SpeedButton7 = make<QToolButton>(strip, "SpeedButton7", "Play cnc");
    c_.SpinPlayStep = make<QSpinBox>(strip, "SpinPlayStep", {}, "points per frame");
    // The spin box holds the points per playback step, from 1 upward, and SpeedButton7Click reads
    // it when playback starts.
    c_.SpinPlayStep->setRange(1, 100000000);
    c_.SpinPlayStep->setValue(1);
    c_.TrackBar1 = make<QSlider>(strip, "TrackBar1", {},
                                 "key  a=select all ,z=cut left ,x=cut right, space=move select");
    c_.TrackBar1->setOrientation(Qt::Horizontal);
    // The slider spans 0 to 0 until sync_from_job sets its maximum from the job.
    c_.TrackBar1->setRange(0, 0);
    c_.TrackBar1->setMinimumWidth(160);
    c_.SpeedButton2 = make<QToolButton>(strip, "SpeedButton2", "s1", "Select start ('z')");
    c_.SpeedButton3 = make<QToolButton>(strip, "SpeedButton3", "s2", "Select end ('x')");
    c_.LabelTime =
        make<QLabel>(strip, "LabelTime", {}, "machining time at the slider's point / whole program");
    c_.Edit1 = make<QLineEdit>(strip, "Edit1");
    c_.SpeedButton6 = make<QToolButton>(strip, "SpeedButton6", "Exp PLT", "Export selected to file (plt)");
    c_.SpeedButton9 = make<QToolButton>(strip, "SpeedButton9", "Exp CNC", "Export selected to file");
    c_.SpeedButton5 = make<QToolButton>(strip, "SpeedButton5", "Functions", "move, resize, flip");
    c_.Edit2 = make<QLineEdit>(strip, "Edit2");
    c_.BitBtn1 = make<QPushButton>(strip, "BitBtn1", "Close");
    c_.CheckBoxCarved = box(strip, "CheckBoxCarved", "Carved", "the simulated carved surface");
    c_.CheckBoxImports = box(strip, "CheckBoxImports", "Imports", "the imported STL mesh and XYZ points");
    c_.CheckBoxImports->setChecked(true);
    c_.ButtonSimulate =
        make<QPushButton>(strip, "ButtonSimulate", "Simulate", "simulate what the toolpath carves");
    c_.ButtonSimCancel = make<QPushButton>(strip, "ButtonSimCancel", "Cancel", "Esc");
    // Cancel stays hidden except while ButtonSimulateClick's command runs.
    c_.ButtonSimCancel->hide();
    c_.LabelSim = make<QLabel>(strip, "LabelSim");
    c_.LabelSim->setWordWrap(true);
    c_.LabelLegend = make<QLabel>(strip, "LabelLegend");
    // The legend stays hidden until show_simulation finds current colours with Carved ticked.
    c_.LabelLegend->hide();

    // Boxes and camera buttons on the first row, playback and the slider on the second, so the
    // slider keeps its width at the smallest window size.
    for (QWidget* w : std::initializer_list<QWidget*>{c_.CheckBox2, c_.CheckBox5, c_.CheckBox3, c_.CheckBox4,
                                                      c_.CheckBoxZColour, c_.cbv, c_.CheckBox1, c_.Gauge1,
                                                      c_.SpeedButton1, c_.SpeedButtonFit, c_.SpeedButton4})
        top->addWidget(w);
    // The stretch keeps the top row's controls packed to the left.
    top->addStretch(1);
    middle->addWidget(c_.SpeedButton7);
    middle->addWidget(c_.SpinPlayStep);
    // The slider alone stretches on its row, so it takes all of the middle row's spare width.
    middle->addWidget(c_.TrackBar1, 1);
    middle->addWidget(c_.SpeedButton2);
    middle->addWidget(c_.SpeedButton3);
    middle->addWidget(c_.LabelTime);
    // Edit1 and Edit2 share the bottom row's spare width 2 to 1.
    bottom->addWidget(c_.Edit1, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{c_.SpeedButton6, c_.SpeedButton9, c_.SpeedButton5})
        bottom->addWidget(w);
    bottom->addWidget(c_.Edit2, 1);
    bottom->addWidget(c_.BitBtn1);
    // The simulation's row: its box and button, the report taking the room left, the legend.
    for (QWidget* w : std::initializer_list<QWidget*>{c_.CheckBoxImports, c_.CheckBoxCarved,
                                                      c_.ButtonSimulate, c_.ButtonSimCancel})
        carved->addWidget(w);
    // The report takes the simulation row's spare width and wraps there, leaving the legend at its
    // natural width.
    carved->addWidget(c_.LabelSim, 1);
    carved->addWidget(c_.LabelLegend);
}

}  // namespace velkaro::app
