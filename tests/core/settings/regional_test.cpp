// strftime patterns of the C library's locales turned into Qt-style patterns.
#include "core/settings/regional.h"

#include <gtest/gtest.h>

#include "core/text/date_format.h"

namespace velkaro {
namespace {

// strftime fields become Qt pattern letters. Letters of literal text are put in single quotes, a
// literal quote is doubled ("it's" becomes "'it''s'"), and other characters pass unquoted. "%%"
// gives a lone '%'. %Z and a trailing lone '%' give nothing, and the E modifier is dropped (%Ey
// becomes yy).
TEST(Regional, TranslatesLocalePatterns) {
    const std::pair<const char*, const char*> cases[] = {
        {"%m/%d/%y", "MM/dd/yy"},
        {"%H:%M:%S", "HH:mm:ss"},
        {"%d.%m.%Y", "dd.MM.yyyy"},
        {"%Y-%m-%d", "yyyy-MM-dd"},
        {"%I:%M:%S %p", "hh:mm:ss AP"},
        {"%e %B %Y", "d MMMM yyyy"},
        {"%Y年%m月%d日", "yyyy年MM月dd日"},
        {"%Hh%M", "HH'h'mm"},
        {"%T %Z", "HH:mm:ss "},
        {"%d de %b", "dd 'de' MMM"},
        {"it's %Ey", "'it''s' yy"},
        {"100%%", "100%"},
        {"%", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(wzorzec_qt(in), out) << in;
}

TEST(Regional, TranslatedPatternsFormatAsTheLocaleWould) {
    LocalTime t;
    t.year = 2024, t.month = 3, t.day = 7, t.hour = 15, t.minute = 4, t.second = 9;
    EXPECT_EQ(format_datetime(wzorzec_qt("%d.%m.%Y"), t), "07.03.2024");
    EXPECT_EQ(format_datetime(wzorzec_qt("%I:%M:%S %p"), t), "03:04:09 PM");
    EXPECT_EQ(format_datetime(wzorzec_qt("%Hh%M"), t), "15h04");
    EXPECT_EQ(format_datetime(wzorzec_qt("it's %y"), t), "it's 24");
}

}  // namespace
}  // namespace velkaro
