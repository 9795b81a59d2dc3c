#include "RtfControlWords.h"

#include <algorithm>

namespace {

#define QUILLORA_RTF_ROW(name, kind) {#name, RtfKeyword::name, RtfKind::kind},
#define QUILLORA_RTF_ROW_N(name, text, kind) {text, RtfKeyword::name, RtfKind::kind},
#define QUILLORA_RTF_ROW_V(name, kind, value) {#name, RtfKeyword::name, RtfKind::kind, value},
constexpr RtfControlWord kTable[] = {QUILLORA_RTF_KEYWORDS(QUILLORA_RTF_ROW, QUILLORA_RTF_ROW_N, QUILLORA_RTF_ROW_V)};
#undef QUILLORA_RTF_ROW
#undef QUILLORA_RTF_ROW_N
#undef QUILLORA_RTF_ROW_V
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

QByteArrayView underlineWord(TUnderlineStyle underline)
{
    for (const RtfControlWord &row : kTable)
        if (row.kind == RtfKind::Underline && row.value == int(underline))
            return row.name;
    return "ul";
}

namespace {
constexpr struct {
    int nfc;
    TNumberingStyle numbering;
} kNfc[] = {{0, TNumberingStyle::Arabic},       {1, TNumberingStyle::UpperRoman}, {2, TNumberingStyle::LowerRoman},
            {3, TNumberingStyle::UpperLetters}, {4, TNumberingStyle::LowerLetters}, {23, TNumberingStyle::Bullet}};
} // namespace

TNumberingStyle numberingOfNfc(int nfc)
{
    for (const auto &row : kNfc)
        if (row.nfc == nfc)
            return row.numbering;
    return TNumberingStyle::Bullet;
}

int nfcOf(TNumberingStyle numbering)
{
    for (const auto &row : kNfc)
        if (row.numbering == numbering)
            return row.nfc;
    return 23;
}

const RtfControlWord *controlWordTable(int *count)
{
    *count = kCount;
    return kTable;
}
