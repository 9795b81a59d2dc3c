#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// One compiled highlighter definition (".syn"): character classes, a rule
// machine that cuts text into tokens, token kinds by final state, colours and
// styles by kind, and named properties. Rules keep the order of their
// statements: the first that fits wins.
struct TRule1
{
    int FromState = 0;
    QString ClassName;
    int ToState = 0;
    int Back = 0;
    int Context = -1;
};

struct TRule2
{
    int State = 0;
    QString TokenKind;
    int Context = -1;
    int NewContext = -1;
    QStringList Words;
};

struct TTokenHighlight
{
    QString TokenKind;
    quint32 Color = 0x20000000;
    quint32 BackColor = 0x20000000;
    quint8 Style = 0; // 1 bold, 2 italic, 4 underline, 8 strikeout
};

struct TToken
{
    int StartPos = 0; // 1-based, inclusive
    int EndPos = 0;
    QString Kind;
};
Q_DECLARE_TYPEINFO(TToken, Q_RELOCATABLE_TYPE);

class TLexicalParser
{
public:
    static constexpr quint32 DefaultColor = 0x20000000;
    static constexpr quint32 NoneColor = 0x1FFFFFFF;

    TLexicalParser();

    QString Alphabet[256];
    // Classes of the characters above code 255 that a definition names.
    QHash<char16_t, QString> WideAlphabet;
    QList<TRule1> Transitions;
    QList<TRule2> TokenRules;
    QList<TTokenHighlight> Highlights;
    QString FileName;
    bool IgnoreCase = true;
    QStringList Properties;

    void Clear();

    struct LoadResult
    {
        QString syntaxError; // the first syntax error, shown to the user; rules before it stay
        QString failure;     // an error from outside the parser: loading stopped, FileName empty
        int syntaxLine = 0, failureLine = 0; // lines of the definition, from 1; 0 none
        QString file;        // the definition's file name, without its folder
        bool ok() const { return failure.isEmpty(); }
        // The messages for the user: "cpp.syn:12: \":\" expected.", or the
        // bare text when it belongs to no line (a file that cannot be opened).
        QString syntaxMessage() const { return located(syntaxError, syntaxLine); }
        QString failureMessage() const { return located(failure, failureLine); }

    private:
        QString located(const QString &text, int line) const;
    };
    LoadResult LoadFromFile(const QString &path);
    // The same from the file's text.
    LoadResult LoadFromText(const QByteArray &text, const QString &path);

    using ColourCallback = std::function<void(int start, int end, quint32 color, quint8 style)>;
    // Cuts the text into tokens from `state` and `context` (both updated).
    // Characters above code 255 have the class WideAlphabet gives them, or none.
    void Scan(const QString &text, int &state, int &context, int offset, const ColourCallback &colour,
              QList<TToken> *tokens) const;

    const TRule1 *FindTransition(int &state, const QString &className, int context) const;
    const TRule2 *FindTokenRule(int state, QStringView text, int &context) const;
    const TTokenHighlight *FindHighlight(const QString &kind) const;
    // The first property of that name (ignoring case), or a null string.
    QString Property(const QString &name) const;

    // A colour name ("Red", "WindowText", "None") as the definition language
    // reads it; false when the name is unknown.
    static bool colorFromName(const QString &name, quint32 *value);

private:
    void loadReadingRules();
    void compile();
    // Rules that could make a scan stand still are dropped; the message of
    // the first, or empty, and in *line the line of its statement.
    QString refuseStallingRules(const QList<int> &transitionLines, int *line);
    int classOf(char16_t code) const
    {
        if (code < 256)
            return m_classOf[code];
        const auto it = m_wideClassOf.constFind(code);
        return it == m_wideClassOf.cend() ? -1 : *it;
    }

    // Compiled: class ids per character, and per state the transitions and
    // token rules in statement order.
    int m_classOf[256];
    QHash<char16_t, int> m_wideClassOf;
    QStringList m_classNames;
    int m_anyId = -1;
    struct StateRules {
        QList<int> transitions;
        QList<int> tokenRules;
    };
    QHash<int, StateRules> m_byState;
    QList<int> m_transitionClass; // class id of each transition (-2 = Any)
    // The word list of each token rule as sets, so that a definition with a
    // great many keywords costs no more a token than one with a few.
    struct WordSet {
        QSet<QString> exact, folded;
    };
    QList<WordSet> m_words;
};
