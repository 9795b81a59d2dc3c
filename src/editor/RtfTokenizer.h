#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// Splits RTF into tokens. It never fails: malformed input becomes the most
// sensible tokens it can (an invalid \' escape is dropped, a control word
// without letters is a control symbol, an overlong number is clamped).
struct RtfToken
{
    enum Type {
        End,
        GroupOpen,
        GroupClose,
        ControlWord,   // name, hasParam, param
        ControlSymbol, // symbol
        Text,          // bytes: a run of literal bytes
        HexByte,       // byte: from \'hh
        Binary,        // bytes: the payload of \binN
    };
    Type type = End;
    QByteArrayView name;  // ControlWord
    bool hasParam = false;
    int param = 0;
    char symbol = 0;      // ControlSymbol
    unsigned char byte = 0;
    QByteArrayView bytes; // Text, Binary
};

// The value of a hexadecimal digit, or -1.
int rtfHexValue(char c);

class RtfTokenizer
{
public:
    explicit RtfTokenizer(QByteArrayView data)
        : m_data(data)
    {
    }

    RtfToken next();
    qsizetype position() const { return m_pos; }
    qsizetype size() const { return m_data.size(); }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};
