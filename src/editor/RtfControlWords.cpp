#include "RtfControlWords.h"

#include <algorithm>

namespace {

#define QUILLORA_RTF_ROW(name, kind) {#name, RtfKeyword::name, RtfKind::kind},
#define QUILLORA_RTF_ROW_N(name, text, kind) {text, RtfKeyword::name, RtfKind::kind},
constexpr RtfControlWord kTable[] = {QUILLORA_RTF_KEYWORDS(QUILLORA_RTF_ROW, QUILLORA_RTF_ROW_N)};
#undef QUILLORA_RTF_ROW
#undef QUILLORA_RTF_ROW_N
constexpr int kCount = int(sizeof kTable / sizeof kTable[0]);

} // namespace

const RtfControlWord *lookupControlWord(QByteArrayView name)
{
    const auto *end = kTable + kCount;
    const auto *it = std::lower_bound(kTable, end, name, [](const RtfControlWord &row, QByteArrayView n) {
        return QByteArrayView(row.name) < n;
    });
    if (it != end && QByteArrayView(it->name) == name)
        return it;
    return nullptr;
}

const RtfControlWord *controlWordTable(int *count)
{
    *count = kCount;
    return kTable;
}
