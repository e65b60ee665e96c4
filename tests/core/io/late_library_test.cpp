// Libraries opened on first use: a function found by name, and the messages when the library or
// the function is missing.
#include "core/io/late_library.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/text/error.h"

namespace velkaro {
namespace {

TEST(LateLibrary, FindsAFunctionWithItsOwnType) {
    LateLibrary libm("libm.so.6");
    const auto cosine = libm.function<double (*)(double)>("cos");
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(libm.function<double (*)(double)>("cos"), cosine);  // the library stays open
}

TEST(LateLibrary, MissingLibraryOrFunctionIsAnErrorNamingIt) {
    LateLibrary missing("libvelkaro-none.so.0");
    for (int attempt = 0; attempt < 2; ++attempt) {  // tried again, failing the same way
        try {
            missing.symbol("anything");
            FAIL() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("Cannot load the library libvelkaro-none.so.0: "),
                      std::string::npos)
                << e.what();
        }
    }
    LateLibrary libm("libm.so.6");
    try {
        libm.symbol("velkaro_no_such_function");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("velkaro_no_such_function"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace velkaro
