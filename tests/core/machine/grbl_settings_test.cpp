// Reading a GRBL settings listing into the machine profile.
#include "core/machine/grbl_settings.h"

#include <gtest/gtest.h>

#include "core/text/error.h"

namespace velkaro {
namespace {

// One listing is as the controller prints it, with a banner, ok and settings the profile has no
// field for. The other has parenthesised notes after the values and a [MSG:...] line. Both must
// give the same profile.
TEST(GrblSettings, ReadsAListingWithAndWithoutComments) {
    const char* plain =
        "Grbl 1.1h ['$' for help]\r\n$0=10\r\n$1=25\r\n$11=0.020\r\n$12=0.005\r\n$13=0\r\n$100=800.000\r\n"
        "$110=5000.000\r\n$111=4000.000\r\n$112=600.000\r\n$120=250.000\r\n$121=150.000\r\n$122=50.000\r\n"
        "$130=200.000\r\nok\r\n";
    const char* commented =
        "$11=0.020 (junction deviation, mm)\n$12=0.005 (arc tolerance, mm)\n$100=800.000 (x, step/mm)\n"
        "$110=5000.000 (x max rate, mm/min)\n$111=4000.000 (y max rate, mm/min)\n"
        "$112=600.000 (z max rate, mm/min)\n$120=250.000 (x accel, mm/sec^2)\n"
        "$121=150.000 (y accel, mm/sec^2)\n$122=50.000 (z accel, mm/sec^2)\n[MSG:'$H'|'$X' to unlock]\n";
    const MachineProfile want{5000, 4000, 600, 250, 150, 50, 0.02, 0.005};
    for (const char* text : {plain, commented}) {
        MachineProfile m;
        read_grbl_settings(text, m);
        EXPECT_EQ(m, want) << text;
    }
}

// Each setting's own bounds are allowed: no idle delay, the longest, no corner tolerance.
TEST(GrblSettings, BoundsOfEachRangeAreAllowed) {
    const struct {
        const char* text;
        // A pointer to member lets one loop check a different field for each case.
        double MachineProfile::*field;
        double value;
    } cases[] = {
        {"$1=0\n", &MachineProfile::idle_delay_ms, 0},
        {"$1=255\n", &MachineProfile::idle_delay_ms, 255},
        {"$11=0.000\n", &MachineProfile::junction, 0},
        {"$12=0.0001\n", &MachineProfile::arc_tolerance, 0.0001},
    };
    for (const auto& c : cases) {
        MachineProfile m;
        read_grbl_settings(c.text, m);
        EXPECT_EQ(m.*c.field, c.value) << c.text;
    }
}

// rate_z is not in the listing, so its earlier value stays, and $32 is passed over without an
// error.
TEST(GrblSettings, KeepsWhatTheListingDoesNotGive) {
    MachineProfile m;
    m.rate_z = 777;
    read_grbl_settings("$110=1234\n$32=1\n", m);
    EXPECT_EQ(m.rate_x, 1234);
    EXPECT_EQ(m.rate_z, 777);
}

TEST(GrblSettings, ValueOutsideItsRangeIsRefusedWithItsLineAndChangesNothing) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"$110=5000\n$111=fast\n", "line 2: $111='fast' is not a valid maximum rate (mm/min above 0)"},
        {"\n\n$122=\n", "line 3: $122='' is not a valid acceleration (mm/s² above 0)"},
        {"$110=0\n", "line 1: $110='0' is not a valid maximum rate (mm/min above 0)"},
        {"$120=-5 (x accel)\n", "line 1: $120='-5' is not a valid acceleration (mm/s² above 0)"},
        {"$112=6,5\n", "line 1: $112='6,5' is not a valid maximum rate (mm/min above 0)"},
        {"$11=-0.01\n", "line 1: $11='-0.01' is not a valid junction deviation (0 or more mm)"},
        {"$12=0\n", "line 1: $12='0' is not a valid arc tolerance (mm above 0)"},
        {"$1=256\n", "line 1: $1='256' is not a valid idle delay (a whole number of ms from 0 to 255)"},
        {"$1=2.5\n", "line 1: $1='2.5' is not a valid idle delay (a whole number of ms from 0 to 255)"},
        {"$1=-1\n", "line 1: $1='-1' is not a valid idle delay (a whole number of ms from 0 to 255)"},
        {"$110=inf\n", "line 1: $110='inf' is not a valid maximum rate (mm/min above 0)"},
    };
    for (const auto& c : cases) {
        MachineProfile m;
        try {
            read_grbl_settings(c.text, m);
            ADD_FAILURE() << c.text;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The first case's valid $110=5000 is not kept either: a refused listing leaves the whole
        // profile at its default.
        EXPECT_EQ(m, MachineProfile{});
    }
}

}  // namespace
}  // namespace velkaro
