// The reader of the remembered grid layouts. Input: the file's bytes. Reading never fails; what it
// keeps is in bounds (names given and each once per grid, widths 0 or a sane number), and writing
// what was read and reading it again gives the same layouts.

#include "fuzz/fuzzcheck.h"
#include "platform/grid/gridlayout.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const QHash<QString, GridLayout> layouts = parseGridLayouts(text);
    for (auto it = layouts.begin(); it != layouts.end(); ++it) {
        FUZZ_CHECK(!it.key().isEmpty(), it.key());
        QSet<QString> names;
        for (const GridLayout::Column &c : it.value().columns) {
            FUZZ_CHECK(!c.name.isEmpty() && !names.contains(c.name), c.name);
            FUZZ_CHECK(c.width >= 0 && c.width <= 10000, QString::number(c.width));
            names.insert(c.name);
        }
    }
    FUZZ_CHECK(parseGridLayouts(gridLayoutsText(layouts)) == layouts, QString::fromUtf8(text.left(200)));
    return 0;
}
