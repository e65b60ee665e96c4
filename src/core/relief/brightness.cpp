// Brightness, per-pixel table fill and test, depth of a point and the feed rule.
#include "core/relief/brightness.h"

#include <algorithm>
#include <cmath>

#include "core/io/work_threads.h"
#include "core/model/event_pump.h"
#include "core/text/number_format.h"

namespace velkaro {

namespace {

// Mode-0 fraction in extended precision.
long double white_fraction(std::int32_t jasnosc) {
    // The share of full depth for an 8-bit brightness: 255 (white) gives 0, at the top surface,
    // and 0 (black) gives 1; 128 gives 127/255, about 0.498.
    return (255 - jasnosc) / 255.0L;
}

// Mode-0 fraction of a 16-bit brightness in extended precision.
long double white_fraction16(std::int32_t jasnosc) {
    return (65535 - jasnosc) / 65535.0L;
}

// Taken as an absolute value, so the order of z_maxgleb and z_mingleb does not matter; depths
// always run down from z_mingleb by this amount.
long double depth_range(const JobParams& p) {
    return std::fabs(static_cast<long double>(p.z_maxgleb) - static_cast<long double>(p.z_mingleb));
}

}  // namespace

// Resizes or empties the table, bumps its revision and resets the statistics, then fills rows in
// up to two bands through split_rows. Each band keeps its own minimum and maximum brightness, and
// the two are merged once split_rows returns.
void wypelnij_tablpkt_obrazkiem(Job& job, UiPort& ui) {
    const Bitmap& obraz = job.picture.obraz;
    const int w = obraz.width(), h = obraz.height();
    PixelTable& table = job.relief.tabl_punktow;
    BrightnessStats& s = job.relief.stats;
    const bool keep = job.relief.keep_pixel_table;
    if (keep)
        table.resize(w, h);
    else
        table = PixelTable{};
    // Bumped even when the table is emptied, so anything keyed on the revision sees the change.
    ++job.geometry.rev.tabl_punktow;
    ui.gauge_max(h - 1);
    ui.gauge_pos(0);
    // Starts above any brightness oddjasn gives. With no pixels minjas stays 765 and maxjas 0, so
    // srjas becomes 765 + (0 - 765) / 2 = 383.
    s.minjas = 765;
    s.maxjas = 0;
    s.srjas = 0;
    s.separator = job.regional.decimal_separator;
    const JobParams& p = job.params;
    // The mode-0 depth of every brightness, worked out once in extended precision.
    std::array<double, 256> depth;
    // Mode-0 depth by brightness: index 255 maps to z_mingleb and index 0 to z_mingleb minus the
    // full range.
    for (int a = 0; a < 256; ++a)
        depth[static_cast<std::size_t>(a)] =
            static_cast<double>(p.z_mingleb - depth_range(p) * white_fraction(a));
    // Non-null only when the 16-bit samples match the picture's size, so the per-cell read below
    // stays in range.
    const DeepSamples* deep = uses_deep_samples(job) ? &job.picture.deep : nullptr;
    struct Band {
        std::int32_t minjas = 765, maxjas = 0;
    };
    // The band starting at row 0 writes bands[0] and any other band writes bands[1], so the
    // threads never update the same statistics.
    Band bands[2];
    int reported = 0;  // rows whose gauge step the calling thread gave
    split_rows(h, work_threads(), [&](int first, int end) {
        Band& band = bands[first == 0 ? 0 : 1];
        for (int y = first; y < end; ++y) {
            const std::uint32_t* row = obraz.pixels().data() + static_cast<std::size_t>(y) * w;
            if (keep && w > 0) {
                pktobr* cells = &table.at(0, y);
                for (int x = 0; x < w; ++x) {
                    const std::int32_t a = oddjasn(row[x]);
                    cells[x].kolor = static_cast<std::int32_t>(row[x]);
                    cells[x].jasnosc = a;
                    // Masking keeps the index inside the 256-entry table.
                    cells[x].glebokosc = depth[static_cast<std::size_t>(a) & 255];
                    cells[x].kolejnosc = -1;
                    // Overrides the 8-bit depth with the sample's own. jasnosc and the statistics
                    // still hold the 8-bit brightness.
                    if (deep)
                        cells[x].glebokosc = static_cast<double>(
                            p.z_mingleb - depth_range(p) * white_fraction16(deep->brightness(x, y)));
                    band.minjas = std::min(band.minjas, a);
                    band.maxjas = std::max(band.maxjas, a);
                }
            } else {
                for (int x = 0; x < w; ++x) {
                    const std::int32_t a = oddjasn(row[x]);
                    band.minjas = std::min(band.minjas, a);
                    band.maxjas = std::max(band.maxjas, a);
                }
            }
            // Only the band at row 0 moves the gauge, and `reported` keeps the first row it has
            // not yet reported.
            if (first == 0) {
                ui.gauge_pos(y);
                reported = y + 1;
            }
        }
    });
    s.minjas = std::min(bands[0].minjas, bands[1].minjas);
    s.maxjas = std::max(bands[0].maxjas, bands[1].maxjas);
    // The gauge steps of the rows the other thread filled, as one thread gives them.
    for (int y = reported; y < h; ++y) ui.gauge_pos(y);
    // The midpoint, rounded down: minjas 10 and maxjas 201 give 10 + 95 = 105.
    s.srjas = s.minjas + (s.maxjas - s.minjas) / 2;
    if (h > 0) ui.enable_preview(true);
}

// The same test with no brightness plane.
void testjasnosci(Job& job, UiPort& ui) {
    brightness_test(job, ui);
}

bool uses_deep_samples(const Job& job) {
    const DeepSamples& d = job.picture.deep;
    return job.params.depth_bits == 16 && !d.empty() && d.width() == job.picture.obraz.width() &&
           d.height() == job.picture.obraz.height();
}

std::int32_t depth_brightness(const Job& job, int x, int y) {
    if (uses_deep_samples(job)) return job.picture.deep.brightness(x, y);
    return oddjasn(job.picture.obraz.pixel(x, y));
}

std::int32_t depth_white(const Job& job) {
    return uses_deep_samples(job) ? 65535 : 255;
}

// Only the low byte of each cell's brightness is kept, and white stays 255 from resize's default.
BrightnessPlane::BrightnessPlane(const PixelTable& table) {
    resize(table.width(), table.height());
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) row(y)[x] = static_cast<std::uint16_t>(table.at(x, y).jasnosc & 255);
}

// Negative sizes become 0, and every cell starts at zero.
void BrightnessPlane::resize(int width, int height, std::int32_t white) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    white_ = white;
    cells_ = ZeroedArray<std::uint16_t>(static_cast<std::size_t>(width_) * height_);
}

// Table rows are written bottom-up: picture row i goes to table row h - 1 - i. The gauge reaches i
// + 1 after row i, so it ends at h, one past the maximum set.
void brightness_test(Job& job, UiPort& ui, BrightnessPlane* plane) {
    ui.kom(job.texts.txt_testjas);
    const Bitmap& obraz = job.picture.obraz;
    const int w = obraz.width(), h = obraz.height();
    PixelTable& table = job.relief.tabl_punktow;
    BrightnessStats& s = job.relief.stats;
    const bool keep = job.relief.keep_pixel_table;
    if (keep)
        table.resize(w, h);
    else
        table = PixelTable{};
    ++job.geometry.rev.tabl_punktow;
    const DeepSamples* deep = uses_deep_samples(job) ? &job.picture.deep : nullptr;
    if (plane) plane->resize(w, h, deep ? 65535 : 255);
    ui.gauge_max(h - 1);
    s.minjas = 765;
    s.maxjas = 0;
    s.srjas = 0;
    s.minjas16 = 65535;
    s.maxjas16 = 0;
    s.separator = job.regional.decimal_separator;
    struct Band {
        std::int32_t minjas = 765, maxjas = 0;
        std::int32_t minjas16 = 65535, maxjas16 = 0;
    };
    Band bands[2];
    int reported = 0;  // rows whose gauge step the calling thread gave
    // The second band's rows are all written even after a cancel in the first.
    split_rows(h, work_threads(), [&](int first, int end) {
        const bool calling = first == 0;
        Band& band = bands[calling ? 0 : 1];
        for (int i = first; i < end; ++i) {
            if (calling) {
                ui.gauge_pos(i + 1);
                reported = i + 1;
            }
            const std::uint32_t* row = obraz.pixels().data() + static_cast<std::size_t>(i) * w;
            // With h = 4, picture row 0 fills table row 3 and picture row 3 fills table row 0.
            pktobr* cells = keep ? &table.at(0, h - 1 - i) : nullptr;
            std::uint16_t* bytes = plane ? plane->row(h - 1 - i) : nullptr;
            // Kept locally: the byte stores could alias the statistics, which would then be reloaded.
            std::int32_t minjas = band.minjas, maxjas = band.maxjas;
            if (cells) {
                for (int j = 0; j < w; ++j) {
                    const std::int32_t a = oddjasn(row[j]);
                    cells[j].kolor = static_cast<std::int32_t>(row[j]);
                    cells[j].jasnosc = a;
                    // The 8-bit brightness is stored first; with deep samples the loop below
                    // overwrites it.
                    if (bytes) bytes[j] = static_cast<std::uint8_t>(a);
                    minjas = std::min(minjas, a);
                    maxjas = std::max(maxjas, a);
                }
            } else {
                for (int j = 0; j < w; ++j) {
                    const std::int32_t a = oddjasn(row[j]);
                    if (bytes) bytes[j] = static_cast<std::uint8_t>(a);
                    minjas = std::min(minjas, a);
                    maxjas = std::max(maxjas, a);
                }
            }
            band.minjas = minjas;
            band.maxjas = maxjas;
            if (deep) {
                // The levels the walk reads are the samples' own; the 8-bit ones above stay the
                // table's and the statistics'.
                for (int j = 0; j < w; ++j) {
                    // Read at the picture's row i, while the plane row written is h - 1 - i, so
                    // the samples are flipped the same way as the table.
                    const std::int32_t b = deep->brightness(j, i);
                    if (bytes) bytes[j] = static_cast<std::uint16_t>(b);
                    band.minjas16 = std::min(band.minjas16, b);
                    band.maxjas16 = std::max(band.maxjas16, b);
                }
            }
            // Events are checked only on the rows of the calling band; the other band's checks are
            // replayed after the merge.
            if (calling) check_cancel(ui);
        }
    });
    // The gauge steps and event checks of the rows the other thread wrote, as one thread gives
    // them, so that a cancel comes at the same step.
    for (int i = reported; i < h; ++i) {
        ui.gauge_pos(i + 1);
        check_cancel(ui);
    }
    s.minjas = std::min(bands[0].minjas, bands[1].minjas);
    s.maxjas = std::max(bands[0].maxjas, bands[1].maxjas);
    s.minjas16 = std::min(bands[0].minjas16, bands[1].minjas16);
    s.maxjas16 = std::max(bands[0].maxjas16, bands[1].maxjas16);
    // Integer halving truncates like trunc() for the non-negative difference.
    s.srjas = s.minjas + (s.maxjas - s.minjas) / 2;
    // Sounds only once the statistics have been merged.
    ui.beep();
}

// The 16-bit scale is chosen only when white is exactly 65535. In mode 1 with low 20 and high 220,
// brightness 120 gives (220 - 120) / 200 = 0.5.
double depth_fraction(std::int32_t jasnw, const JobParams& p, const BrightnessStats& s, std::int32_t white) {
    const bool deep = white == 65535;
    if (p.rodz_anal != 1) return static_cast<double>(deep ? white_fraction16(jasnw) : white_fraction(jasnw));
    const std::int32_t low = deep ? s.minjas16 : s.minjas, high = deep ? s.maxjas16 : s.maxjas;
    if (high == low) return 0.0;  // one brightness: everything at the top surface
    return static_cast<double>(static_cast<long double>(high - jasnw) / (high - low));
}

// f = 0 gives z_mingleb and f = 1 gives z_mingleb minus the range. The result is worked out in
// long double, then narrowed through double to float.
float depth_z(double f, const JobParams& p) {
    const long double z = p.z_mingleb - depth_range(p) * static_cast<long double>(f);
    return static_cast<float>(static_cast<double>(z));
}

// One entry for each brightness from 0 to white, so 256 or 65536 entries. Each entry uses the same
// fraction and Z as genruchnpk and flags the values it would warn about.
DepthLevels depth_levels(const JobParams& p, const BrightnessStats& s, std::int32_t white) {
    DepthLevels levels(static_cast<std::size_t>(white) + 1);
    for (int j = 0; j <= white; ++j) {
        DepthLevel& level = levels[static_cast<std::size_t>(j)];
        level.procgleb = depth_fraction(j, p, s, white);
        level.z = depth_z(level.procgleb, p);
        level.warn = std::fabs(level.z) > 1000;
    }
    return levels;
}

// Pixel 10 with coile 0.1 gives 1.0 mm; the product is formed in long double before narrowing.
float pixel_mm(std::int32_t pixel, double coile) {
    return static_cast<float>(static_cast<long double>(pixel) * static_cast<long double>(coile));
}

blxyz genruchnpk(std::int32_t jasnw, std::int32_t x, std::int32_t y, double coile, const JobParams& p,
                 const BrightnessStats& s, UiPort& ui, double& procgleb, std::int32_t white) {
    blxyz point;
    point.x = pixel_mm(x, coile);
    point.y = pixel_mm(y, coile);
    // The fraction is handed back to the caller through `procgleb` as well, so a caller can pass
    // it on to oddprakt.
    procgleb = depth_fraction(jasnw, p, s, white);
    point.z = depth_z(procgleb, p);
    // The warning does not clamp the value; the point keeps its Z.
    if (std::fabs(point.z) > 1000) ui.bl("Z>1000 =" + format_general(point.z, s.separator));
    return point;
}

// With predkpracy 1000, predkpracymin 200 and procgleb 0.5, the feed is 1000 - 800 * 0.5 = 600.
// Fractions are dropped by truncation.
std::int32_t oddprakt(const JobParams& p, double procgleb) {
    // When the smallest feed is not below the working feed, the working feed is used at every
    // depth.
    if (p.predkpracy <= p.predkpracymin) return p.predkpracy;
    const long double f =
        p.predkpracy - (static_cast<long double>(p.predkpracy) - p.predkpracymin) * procgleb;
    return static_cast<std::int32_t>(std::trunc(f));
}

}  // namespace velkaro
