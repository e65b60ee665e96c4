// Fuzz target: any bytes as a language file. Reading never crashes and every text it sets is
// well-formed UTF-8, whatever the file's encoding was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/settings/language.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velkaro;
    fuzz::QuietUi ui;
    Job job;
    job.folders.katgl = fuzz::scratch().string();
    fuzz::put_file(fuzz::scratch() / "lang" / "fuzz.lng",
                   std::string_view(reinterpret_cast<const char*>(data), size));
    wczytajwjez(job, ui, "fuzz.lng");
    for (const auto& [key, text] : job.texts.captions) fuzz::check(fuzz::valid_utf8(text));
    fuzz::check(fuzz::valid_utf8(job.texts.txt_generating) && fuzz::valid_utf8(job.texts.txt_yes));
    return 0;
}
