// The settings window's cutter shape group: items, the controls they enable, the angle field.
#include "core/settings/cutter_shape_form.h"

#include <gtest/gtest.h>

#include "support/fake_ui.h"

namespace velkaro {
namespace {

// Each row gives an item index, the starting czyuwzgl_frez and the expected shape, plus whether
// the diameter field (Edit30) and the angle field are enabled. The shape is set to ball before
// every row. Index 7 has no item, so the shape stays ball and cutter_shape_item reads back 2. With
// czyuwzgl_frez at 1, item 0 still gives none, but the diameter field is enabled.
TEST(CutterShapeForm, ItemsSetTheShapeAndTheLookOfDiameterAndAngle) {
    const struct {
        int index;
        std::int32_t czyuwzgl_frez;
        ToolShape shape;
        bool diameter, angle;
    } cases[] = {
        {0, 0, ToolShape::none, false, false}, {1, 0, ToolShape::flat, true, false},
        {2, 0, ToolShape::ball, true, false},  {3, 0, ToolShape::v, true, true},
        {0, 1, ToolShape::none, true, false},  {7, 0, ToolShape::ball, true, false},  // 7: no item
    };
    for (const auto& c : cases) {
        JobParams p;
        p.tool_shape = ToolShape::ball;
        p.czyuwzgl_frez = c.czyuwzgl_frez;
        const std::vector<StanKontrolki> look = choose_cutter_shape(p, c.index);
        EXPECT_EQ(p.tool_shape, c.shape) << c.index;
        // choose_cutter_shape returns exactly two control states for every index: the diameter
        // field first and the angle field second.
        ASSERT_EQ(look.size(), 2u);
        EXPECT_EQ(look[0].kontrolka, SettingsControl::Edit30);
        EXPECT_EQ(look[0].wlaczona, c.diameter) << c.index;
        EXPECT_EQ(look[1].kontrolka, SettingsControl::EditToolAngle);
        EXPECT_EQ(look[1].wlaczona, c.angle) << c.index;
        EXPECT_EQ(cutter_shape_item(p), c.index == 7 ? 2 : c.index);
    }
}

// With a flat cutter, unticking cb_usf still leaves Edit30 enabled, and czyuwzgl_frez ends at 0.
TEST(CutterShapeForm, UntickingTheDiameterBoxKeepsItForAShapedCutter) {
    JobParams p;
    p.tool_shape = ToolShape::flat;
    const std::vector<StanKontrolki> look = zaznacz(p, SettingsControl::cb_usf, false);
    ASSERT_FALSE(look.empty());
    EXPECT_EQ(look[0].kontrolka, SettingsControl::Edit30);
    EXPECT_TRUE(look[0].wlaczona);
    EXPECT_EQ(p.czyuwzgl_frez, 0);
}

// Only the given separator is read, so "1,5" is taken with ',' and refused with '.'. Zero, 180,
// negatives, letters and the empty text are all refused. A refused text ends with tool_angle at
// 90.
TEST(CutterShapeForm, AngleFieldTakesOnlyAnglesStrictlyBetween0And180) {
    const struct {
        const char* text;
        char separator;
        bool taken;
        double angle;
    } cases[] = {
        {"60", '.', true, 60},   {"1,5", ',', true, 1.5}, {"179.9", '.', true, 179.9},
        {"0", '.', false, 90},   {"180", '.', false, 90}, {"-30", '.', false, 90},
        {"abc", '.', false, 90}, {"", '.', false, 90},    {"1,5", '.', false, 90},
    };
    for (const auto& c : cases) {
        JobParams p;
        test::FakeUi ui;
        EXPECT_EQ(cutter_angle_entered(p, ui, c.text, c.separator), c.taken) << c.text;
        EXPECT_EQ(p.tool_angle, c.angle) << c.text;
        // A kom is queued in ui.koms exactly when the text is refused.
        EXPECT_EQ(ui.koms.empty(), c.taken) << c.text;
    }
    // cutter_angle_text writes with the separator it is given, so 22.5 with ',' becomes "22,5".
    JobParams p;
    p.tool_angle = 22.5;
    EXPECT_EQ(cutter_angle_text(p, ','), "22,5");
}

}  // namespace
}  // namespace velkaro
