#include "SearchText.h"

#include <array>
#include <memory>

TSearchText::TSearchText(const QString &text)
{
    // The byte of each character seen so far, per thread so that searches
    // may narrow texts side by side; entries are cleared again after use.
    thread_local std::unique_ptr<std::array<quint8, 65536>> seen;
    if (!seen) {
        seen = std::make_unique<std::array<quint8, 65536>>();
        seen->fill(0);
    }
    std::array<quint8, 65536> &byteOf = *seen;
    m_bytes.resize(text.size());
    char *out = m_bytes.data();
    const auto *in = reinterpret_cast<const char16_t *>(text.utf16());
    bool fits = true;
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            out[i] = char(c);
            continue;
        }
        quint8 b = byteOf[c];
        if (!b) {
            // Halves of a character beyond the first 65536 are never given
            // bytes: their case is a matter of the pair.
            if (m_alphabet.size() == 0x80 || QChar::isSurrogate(c)) {
                fits = false;
                break;
            }
            b = quint8(0x80 + m_alphabet.size());
            byteOf[c] = b;
            m_alphabet.append(QChar(c));
        }
        out[i] = char(b);
    }
    for (QChar c : std::as_const(m_alphabet))
        byteOf[c.unicode()] = 0;
    if (fits) {
        m_narrow = true;
        m_alphabet.squeeze();
        return;
    }
    m_bytes = QByteArray();
    m_alphabet = QString();
    m_chars = text;
}

TSearchText TSearchText::wide(const QString &text)
{
    TSearchText kept;
    kept.m_chars = text;
    return kept;
}

QString TSearchText::toString() const
{
    if (!m_narrow)
        return m_chars;
    QString text(m_bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < m_bytes.size(); ++i)
        out[i] = charOf(uchar(m_bytes[i]));
    return text;
}
