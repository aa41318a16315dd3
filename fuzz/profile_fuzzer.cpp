// Any bytes as the printer profiles file (Nyomtato.csv): reading never crashes, and the
// profiles read, written and read again are the same profiles.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "printing/printer_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    int skipped = -1;
    const std::vector<ProfileRow> rows = ReadProfileFile(bytes, &skipped);
    FUZZ_CHECK(skipped >= 0);
    for (const ProfileRow& row : rows)
        row.profile();

    int skippedAgain = -1;
    const std::vector<ProfileRow> again = ReadProfileFile(WriteProfileFile(rows), &skippedAgain);
    FUZZ_CHECK(skippedAgain == 0);
    FUZZ_CHECK(again == rows);
    return 0;
}
