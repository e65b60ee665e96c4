// Brightness across the cutter, the move line's axes, codes and feed words, the cached coordinate
// texts.
#include "core/relief/relief_emit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/text/number_format.h"
#include "relief_fixture.h"

namespace velkaro {
namespace {

// Column 1 of a 2 by 4 table holds 10, 11, 13 and 200 down its rows. As the cases show, kind 0
// gives the highest value of the rows taken, kind 1 the truncated mean and kind 2 the lowest.
TEST(Oddajsrjasn, HighestAverageLowest) {
    PixelTable t;
    t.resize(2, 4);
    const int column[] = {10, 11, 13, 200};
    for (int y = 0; y < 4; ++y) t.at(1, y).jasnosc = column[y];
    test::FakeUi ui;
    EXPECT_EQ(oddajsrjasn(t, 1, 0, 3, 0, ui), 13);
    EXPECT_EQ(oddajsrjasn(t, 1, 0, 3, 1, ui), 11);  // trunc(34 / 3)
    EXPECT_EQ(oddajsrjasn(t, 1, 0, 3, 2, ui), 10);
    // The count of 5 from row 2 is cut to rows 2 and 3, which hold 13 and 200, and their mean of
    // 106.5 truncates to 106.
    EXPECT_EQ(oddajsrjasn(t, 1, 2, 5, 1, ui), 106);  // cut to the two rows that remain
    EXPECT_EQ(oddajsrjasn(t, 1, 3, 1, 0, ui), 200);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(oddajsrjasn(t, 1, 1, 3, 5, ui), 11);  // unknown kind: the single cell, with a warning
    EXPECT_EQ(ui.messages, std::vector<std::string>{"bez zrodzaju aktx=1 poczy=1"});
}

// One call of wyslxyz: the point, the previous coordinates, the generator, the feed rule and the
// depth fraction, then the expected line and the value pcg.typ must hold afterwards.
struct MoveCase {
    pkt_cnc point;
    float ox, oy, oz;  // the walk state holds 4-byte values
    bool czy_25d;
    int feed_rule;
    double procgleb;
    const char* line;
    std::uint8_t typ;
};

TEST(Wyslxyz, WritesOnlyWhatChanged) {
    // kNoPreviousX and kNoPreviousZ make a coordinate count as changed, so a zero is written as
    // "X0.". In these cases the feed is F50 at depth fraction 1 with a last feed of 400. In 2.5D
    // no Z word is written: a move down writes M05 and sets typ 1, and a move up to 0 writes M03
    // and sets typ 0. A NaN previous X counts as unchanged, so nothing is written.
    const MoveCase cases[] = {
        {{{0.4f, 0, -0.996f}, 0, 0}, 0.2, 0, 0, false, 0, 0, "X0.4 Z-0.996", 7},
        {{{0, 0.2f, 0}, 0, 0}, kNoPreviousX, 0.2, kNoPreviousZ, false, 0, 0, "X0. Z0.", 7},
        {{{0.4f, 0.2f, -2}, 0, 0}, 0.4, 0.2, -0.996, false, 0, 0, "Z-2.", 7},
        {{{0.4f, 0.2f, -2}, 0, 0}, 0.4, 0.2, -0.996, false, 1, 1, "Z-2. F50", 7},
        {{{0.4f, 0.2f, 0}, 0, 0}, 0, 0, 0, false, 0, 0, "X0.4 Y0.2", 7},
        {{{0.4f, 0.2f, 0}, 0, 0}, 0.4, 0, 0, false, 0, 0, "Y0.2", 7},
        {{{0.4f, 0, -0.996f}, 0, 0}, 0.2, 0, 0, true, 0, 0, "X0.4 M05", 1},
        {{{0, 0.2f, 0}, 0, 0}, 0.2, 0.2, -2, true, 0, 0, "X0. M03", 0},
        {{{0, 0.2f, -2}, 0, 0}, 0, 0.2, 0, true, 0, 0, "M05", 1},
        {{{0, 0, 0}, 0, 0}, std::numeric_limits<float>::quiet_NaN(), 0, 0, false, 0, 0, "", 7},
    };
    // Each case gets a fresh job with a last feed of 400 and typ 7, so a typ of 7 afterwards means
    // the line left it untouched.
    for (const auto& c : cases) {
        Job job;
        job.params.czyuwzglgl = c.feed_rule;
        job.relief.walk.ost_f = 400;
        job.geometry.pcg.typ = 7;
        test::FakeUi ui;
        StringSink sink;
        std::int32_t aktl = 0;
        GcodeLines out(sink, aktl, false);
        ReliefRun run(job, ui, out);
        run.procgleb = c.procgleb;
        wyslxyz(run, c.point, c.ox, c.oy, c.oz, c.czy_25d);
        out.flush();
        // The flushed line ends in CR LF even when it is empty.
        EXPECT_EQ(sink.text(), std::string(c.line) + "\r\n") << c.line;
        EXPECT_EQ(job.geometry.pcg.typ, c.typ) << c.line;
        // A non-empty line makes the point current and appends it; an empty line appends nothing.
        EXPECT_EQ(job.geometry.tabl_cnc.size(), *c.line ? 1u : 0u) << c.line;
        if (*c.line) {
            EXPECT_EQ(job.geometry.tabl_cnc[0].p1, c.point.p1) << c.line;
        }
    }
}

TEST(Wyslxyz, FeedWordOnlyWhenItChanges) {
    Job job;
    job.params.czyuwzglgl = 1;
    job.relief.walk.ost_f = 1;
    test::FakeUi ui;
    StringSink sink;
    std::int32_t aktl = 0;
    GcodeLines out(sink, aktl, false);
    ReliefRun run(job, ui, out);
    run.procgleb = 0.5;
    // The last feed of 1 differs from 225, so the first move writes F225. The second move, at the
    // same depth fraction, repeats no feed. The third, at fraction 0, writes F400 and leaves 400
    // as the last feed.
    wyslxyz(run, pkt_cnc{{1, 0, -1}, 0, 0}, 0, 0, 0, false);
    wyslxyz(run, pkt_cnc{{2, 0, -1}, 0, 0}, 1, 0, -1, false);
    run.procgleb = 0;
    wyslxyz(run, pkt_cnc{{3, 0, 0}, 0, 0}, 2, 0, -1, false);
    out.flush();
    EXPECT_EQ(sink.text(), "X1. Z-1. F225\r\nX2.\r\nX3. Z0. F400\r\n");
    EXPECT_EQ(job.relief.walk.ost_f, 400);
}

// The bounds must cover the points that were in tabl_cnc before the run as well as those appended
// during it. A NaN coordinate leaves its own axis unchanged, so z keeps -4 from the earlier point.
TEST(ReliefRunBounds, WidenOverEarlierAndAppendedPointsOnly) {
    Job job;
    job.geometry.tabl_cnc = {{{5, -1, 0}, 0, 0}};  // there before the run
    job.geometry.pmin = {0, 0, 0};
    job.geometry.pmax = {1, 1, 1};
    test::FakeUi ui;
    StringSink sink;
    std::int32_t aktl = 0;
    GcodeLines out(sink, aktl, false);
    ReliefRun run(job, ui, out);
    run.widen_job_bounds();  // nothing appended yet: only the earlier point counts
    EXPECT_EQ(job.geometry.pmin, (pktstl{0, -1, 0}));
    EXPECT_EQ(job.geometry.pmax, (pktstl{5, 1, 1}));
    run.append_at({2, 3, -4});
    run.append_at({-0.5f, 0.5f, std::numeric_limits<float>::quiet_NaN()});  // NaN widens nothing
    run.widen_job_bounds();
    EXPECT_EQ(job.geometry.pmin, (pktstl{-0.5f, -1, -4}));
    EXPECT_EQ(job.geometry.pmax, (pktstl{5, 3, 1}));
}

TEST(Differs, NotANumberCountsAsEqual) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(differs(nan, 1));
    EXPECT_FALSE(differs(1, nan));
    EXPECT_FALSE(differs(0.2f, 0.2f));
    EXPECT_TRUE(differs(0.2f, 0.2));  // the 4-byte value against the double
}

// The cache must give the same text as r2c, both with the default separator and with the comma
// separator (znakpozdzies 1), and on the second, repeated append of a value as on the first.
TEST(CoordText, SameTextAsR2c) {
    JobParams comma;
    comma.znakpozdzies = 1;
    for (const JobParams& params : {JobParams{}, comma}) {
        CoordText cache(params);
        std::string text;
        for (int i = -3000; i < 3000; ++i) {
            // Multiples of 0.2 from -600 to 599.8, with every seventh value moved by 1e-4, so
            // values both on and just off the 0.2 grid are checked.
            const float v = static_cast<float>(i * 0.2L) + (i % 7 == 0 ? 1e-4f : 0);
            text.clear();
            cache.append(text, v);
            cache.append(text, v);
            EXPECT_EQ(text, r2c(v, params) + r2c(v, params)) << v;
        }
    }
}

}  // namespace
}  // namespace velkaro
