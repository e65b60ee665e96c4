// Reading a GRBL settings listing into the machine profile.
#include "core/machine/grbl_settings.h"

#include <gtest/gtest.h>

#include "core/text/error.h"

namespace velkaro {
namespace {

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

TEST(GrblSettings, KeepsWhatTheListingDoesNotGive) {
    MachineProfile m;
    m.rate_z = 777;
    read_grbl_settings("$110=1234\n$32=1\n", m);
    EXPECT_EQ(m.rate_x, 1234);
    EXPECT_EQ(m.rate_z, 777);
}

TEST(GrblSettings, MalformedNumberIsRefusedWithItsLineAndChangesNothing) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"$110=5000\n$111=fast\n", "line 2: $111='fast' is not a number above 0"},
        {"\n\n$122=\n", "line 3: $122='' is not a number above 0"},
        {"$11=0\n", "line 1: $11='0' is not a number above 0"},
        {"$120=-5 (x accel)\n", "line 1: $120='-5' is not a number above 0"},
        {"$112=6,5\n", "line 1: $112='6,5' is not a number above 0"},
    };
    for (const auto& c : cases) {
        MachineProfile m;
        try {
            read_grbl_settings(c.text, m);
            ADD_FAILURE() << c.text;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(m, MachineProfile{});
    }
}

}  // namespace
}  // namespace velkaro
