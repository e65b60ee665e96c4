// Converting the "velkaro" section's texts into settings and back, with their allowed values.
#include "core/settings/velkaro_keys.h"

#include <cmath>

#include "core/settings/finish_keys.h"
#include "core/settings/rough_keys.h"
#include "core/text/ascii.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {

namespace {

// The order in which set_velkaro_key tries the cutter names; each name is the one tool_shape_name
// gives for that shape.
constexpr std::array<ToolShape, 4> kShapes = {ToolShape::none, ToolShape::flat, ToolShape::ball,
                                              ToolShape::v};

// One value per kind of key, not per key: all nine machine keys share Key::machine and the branch
// finds the field again with machine_field, while the rough and finish keys are handed to their
// own modules.
enum class Key {
    tool_shape,
    tool_angle,
    machine,
    sim_cell,
    sim_stock_top,
    sim_auto,
    depth_bits,
    rough,
    finish,
    unknown
};

// The machine keys in the order of kVelkaroKeys from its third entry on.
constexpr std::array<double MachineProfile::*, 9> kMachineFields = {
    &MachineProfile::rate_x,   &MachineProfile::rate_y,        &MachineProfile::rate_z,
    &MachineProfile::accel_x,  &MachineProfile::accel_y,       &MachineProfile::accel_z,
    &MachineProfile::junction, &MachineProfile::idle_delay_ms, &MachineProfile::arc_tolerance};
// Indices 0 and 1 are tool_shape and tool_angle, so the machine keys run from 2 to 10,
// kFirstSimKey is 11 ("sim_cell") and kDepthBitsKey is 14 ("depth_bits"), after sim_stock_top and
// sim_auto.
constexpr std::size_t kFirstMachineKey = 2;
constexpr std::size_t kFirstSimKey = kFirstMachineKey + kMachineFields.size();
constexpr std::size_t kDepthBitsKey = kFirstSimKey + 3;

// Checks this section's own keys by their positions in kVelkaroKeys with same_name, then asks the
// rough and finish modules; the rough_ and finish_ entries of kVelkaroKeys are never compared
// here, so those modules alone decide which of them are known.
Key find(std::string_view key) {
    if (same_name(key, kVelkaroKeys[0])) return Key::tool_shape;
    if (same_name(key, kVelkaroKeys[1])) return Key::tool_angle;
    for (std::size_t i = kFirstMachineKey; i < kFirstSimKey; ++i)
        if (same_name(key, kVelkaroKeys[i])) return Key::machine;
    if (same_name(key, kVelkaroKeys[kFirstSimKey])) return Key::sim_cell;
    if (same_name(key, kVelkaroKeys[kFirstSimKey + 1])) return Key::sim_stock_top;
    if (same_name(key, kVelkaroKeys[kFirstSimKey + 2])) return Key::sim_auto;
    if (same_name(key, kVelkaroKeys[kDepthBitsKey])) return Key::depth_bits;
    if (rough_key_index(key) >= 0) return Key::rough;
    if (finish_key_known(key)) return Key::finish;
    return Key::unknown;
}

// The profile's field behind the machine key `key`.
double MachineProfile::*machine_field(std::string_view key) {
    // Same walk as in find, with the index moved down by two: "machine_accel_x" at index 5 gives
    // kMachineFields[3], &MachineProfile::accel_x. It is only called after find returned
    // Key::machine, so the nullptr is not reached there.
    for (std::size_t i = kFirstMachineKey; i < kFirstSimKey; ++i)
        if (same_name(key, kVelkaroKeys[i])) return kMachineFields[i - kFirstMachineKey];
    return nullptr;
}

// Every public function below starts here, so an unknown key throws before anything is read or
// changed.
Key required(std::string_view key) {
    const Key k = find(key);
    if (k == Key::unknown) throw Error("unknown settings key \"" + std::string(key) + "\"");
    return k;
}

// For key "sim_auto" and text "yes" the message reads: key "sim_auto": 'yes' is not a valid switch
// (1 or 0).
[[noreturn]] void refuse(std::string_view key, std::string_view text, const char* what) {
    throw Error("key \"" + std::string(key) + "\": '" + std::string(text) + "' is not a valid " + what);
}

}  // namespace

bool velkaro_key_known(std::string_view key) {
    return find(key) != Key::unknown;
}

// The last return covers a value outside the four enumerators, which the switch has no case for.
std::string_view tool_shape_name(ToolShape shape) {
    switch (shape) {
        case ToolShape::none:
            return "none";
        case ToolShape::flat:
            return "flat";
        case ToolShape::ball:
            return "ball";
        case ToolShape::v:
            return "v";
    }
    return "none";
}

// Each branch checks the value in a local first and stores it only once it passes, so a refused
// text leaves p as it was.
void set_velkaro_key(JobParams& p, std::string_view key, std::string_view text, char separator) {
    switch (required(key)) {
        case Key::tool_shape: {
            // Blanks around the name are allowed, as around a number.
            std::string_view name = text;
            while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
            // The trimmed name is compared, but a refusal quotes the untrimmed text and names the
            // key as kVelkaroKeys spells it, not as the caller wrote it.
            for (ToolShape shape : kShapes)
                if (same_name(name, tool_shape_name(shape))) {
                    p.tool_shape = shape;
                    return;
                }
            refuse(kVelkaroKeys[0], text, "cutter shape (none, flat, ball or v)");
        }
        case Key::tool_angle: {
            double v = 0;
            // The comparisons also refuse a value that is not a number.
            if (!parse_decimal(text, separator, v) || !(v > 0 && v < 180))
                refuse(kVelkaroKeys[1], text, "cutter angle (degrees above 0 and below 180)");
            p.tool_angle = v;
            return;
        }
        case Key::machine: {
            double v = 0;
            // The range belongs to the figure this key sets; range.words describes the allowed
            // values in the refusal message.
            const MachineFigureRange range = machine_figure_range(machine_field(key));
            if (!parse_decimal(text, separator, v) || !range.allows(v)) refuse(key, text, range.words);
            p.machine.*machine_field(key) = v;
            return;
        }
        case Key::sim_cell: {
            double v = 0;
            // Written so that NaN and infinity fail; 0 is accepted and, as the header says, means
            // automatic.
            if (!parse_decimal(text, separator, v) || !(v >= 0 && std::isfinite(v)))
                refuse(kVelkaroKeys[kFirstSimKey], text, "cell size (0 or more mm)");
            p.sim_cell = v;
            return;
        }
        case Key::sim_stock_top: {
            double v = 0;
            // Any finite value is accepted, including a negative stock top.
            if (!parse_decimal(text, separator, v) || !std::isfinite(v))
                refuse(kVelkaroKeys[kFirstSimKey + 1], text, "stock top (mm)");
            p.sim_stock_top = v;
            return;
        }
        case Key::sim_auto:
            // Unlike the numbers and the cutter shape, this is an exact text match: " 1" or "01"
            // is refused.
            if (text != "0" && text != "1") refuse(kVelkaroKeys[kFirstSimKey + 2], text, "switch (1 or 0)");
            p.sim_auto = text == "1";
            return;
        case Key::depth_bits:
            // Also an exact match, so "08" or "16 " is refused; the stored value is then either 8
            // or 16.
            if (text != "8" && text != "16")
                refuse(kVelkaroKeys[kDepthBitsKey], text, "depth (8 or 16 bits)");
            p.depth_bits = text == "16" ? 16 : 8;
            return;
        case Key::rough:
            // The rough module is addressed by the key's index, found a second time, while the
            // finish module takes the key text itself.
            set_rough_key(p, rough_key_index(key), text, separator);
            return;
        case Key::finish:
            set_finish_key(p, key, text, separator);
            return;
        // Never reached, because required has already thrown for an unknown key.
        case Key::unknown:
            break;
    }
}

// Gives the text that set_velkaro_key accepts for the same key, so a value written out can be read
// back.
std::string velkaro_key_text(const JobParams& p, std::string_view key, char separator) {
    switch (required(key)) {
        case Key::tool_shape:
            return std::string(tool_shape_name(p.tool_shape));
        case Key::tool_angle:
            return format_general(p.tool_angle, separator);
        case Key::machine:
            return format_general(p.machine.*machine_field(key), separator);
        case Key::sim_cell:
            return format_general(p.sim_cell, separator);
        case Key::sim_stock_top:
            return format_general(p.sim_stock_top, separator);
        case Key::depth_bits:
            return std::to_string(p.depth_bits);
        case Key::rough:
            return rough_key_text(p, rough_key_index(key), separator);
        case Key::finish:
            return finish_key_text(p, key, separator);
        case Key::sim_auto:
        case Key::unknown:
            break;
    }
    // Reached only for sim_auto, since required throws for an unknown key.
    return p.sim_auto ? "1" : "0";
}

bool velkaro_key_default(const JobParams& p, std::string_view key) {
    // A default-built JobParams is the reference; the comparisons are exact, so a value that
    // differs from the default only by rounding still counts as changed and is stored.
    const JobParams d;
    switch (required(key)) {
        case Key::tool_shape:
            return p.tool_shape == d.tool_shape;
        case Key::tool_angle:
            return p.tool_angle == d.tool_angle;
        case Key::machine:
            return p.machine.*machine_field(key) == d.machine.*machine_field(key);
        case Key::sim_cell:
            return p.sim_cell == d.sim_cell;
        case Key::sim_stock_top:
            return p.sim_stock_top == d.sim_stock_top;
        case Key::depth_bits:
            return p.depth_bits == d.depth_bits;
        case Key::rough:
            return rough_key_default(p, rough_key_index(key));
        case Key::finish:
            return finish_key_default(p, key);
        case Key::sim_auto:
        case Key::unknown:
            break;
    }
    // Reached only for sim_auto, as in velkaro_key_text.
    return p.sim_auto == d.sim_auto;
}

}  // namespace velkaro
