#include "LexicalParser.h"

#include "textops/LineSort.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace {

const QString kAny = QStringLiteral("Any");

// The reading of a definition stops on these: a syntax error (shown, the
// rules so far kept) or a failure from outside the parser. `after`: what is
// missing belongs after the token before, so a line break before the
// offending token puts the error on the line before it.
struct SyntaxError { QString text; bool after = false; };
struct Failure { QString text; };

QString invalidInteger(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

int toInt32(QStringView digits)
{
    bool ok = false;
    const qlonglong v = digits.toLongLong(&ok);
    if (!ok || digits.isEmpty() || v > 0x7FFFFFFFLL)
        throw Failure{invalidInteger(digits.toString())};
    return int(v);
}

bool equalWord(QStringView a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A token of a definition being read: its text is a view of the joined
// lines, which outlive the reading, so a large definition copies no text.
struct Tok
{
    QString kind;
    QStringView text;
    int line, endLine;
};

} // namespace

Q_DECLARE_TYPEINFO(Tok, Q_RELOCATABLE_TYPE);

TLexicalParser::TLexicalParser()
{
    Clear();
}

void TLexicalParser::Clear()
{
    FileName.clear();
    IgnoreCase = true;
    Properties.clear();
    Transitions.clear();
    TokenRules.clear();
    Highlights.clear();
    for (QString &a : Alphabet)
        a.clear();
    WideAlphabet.clear();
    compile();
}

QString TLexicalParser::LoadResult::located(const QString &text, int line) const
{
    if (text.isEmpty() || line <= 0)
        return text;
    QString bare = text;
    if (bare.startsWith(QLatin1String("Error: ")))
        bare.remove(0, 7);
    return (file.isEmpty() ? QString() : file + QLatin1Char(':')) + QString::number(line) + QLatin1String(": ") + bare;
}

bool TLexicalParser::colorFromName(const QString &name, quint32 *value)
{
    static const char *const basic[] = {"Black", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Gray",
                                        "Silver", "Red", "Lime", "Yellow", "Blue", "Fuchsia", "Aqua", "White"};
    static const quint32 basicValues[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                          0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                          0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    static const char *const system[] = {
        "ScrollBar", "Background", "ActiveCaption", "InactiveCaption", "Menu", "Window", "WindowFrame",
        "MenuText", "WindowText", "CaptionText", "ActiveBorder", "InactiveBorder", "AppWorkSpace", "Highlight",
        "HighlightText", "BtnFace", "BtnShadow", "GrayText", "BtnText", "InactiveCaptionText", "BtnHighlight",
        "3DDkShadow", "3DLight", "InfoText", "InfoBk"};
    for (int i = 0; i < 16; ++i)
        if (equalWord(name, basic[i])) {
            *value = basicValues[i];
            return true;
        }
    for (int i = 0; i < 25; ++i)
        if (equalWord(name, system[i])) {
            *value = 0x80000000u + quint32(i);
            return true;
        }
    if (equalWord(name, "None")) {
        *value = NoneColor;
        return true;
    }
    return false;
}

void TLexicalParser::loadReadingRules()
{
    for (int c = 'A'; c <= 'Z'; ++c)
        Alphabet[c] = QStringLiteral("Letter");
    for (int c = 'a'; c <= 'z'; ++c)
        Alphabet[c] = QStringLiteral("Letter");
    Alphabet[int('_')] = QStringLiteral("Letter");
    for (int c = '0'; c <= '9'; ++c)
        Alphabet[c] = QStringLiteral("Digit");
    const struct { char c; const char *name; } singles[] = {
        {'\'', "Apostrophe"}, {'#', "Sharp"}, {',', "Comma"}, {'(', "Bracket"}, {')', "Bracket"},
        {'[', "Bracket"}, {']', "Bracket"}, {' ', "Space"}, {':', "Colon"}, {'.', "Dot"},
        {';', "Semicolon"}, {'/', "Slash"}, {'"', "Quote"}, {'\r', "Enter"}};
    for (const auto &s : singles)
        Alphabet[uchar(s.c)] = QLatin1String(s.name);
    const struct { int from; const char *cls; int to; int back; } moves[] = {
        {0, "Letter", 10, 0}, {10, "Letter", 10, 0}, {10, "Digit", 10, 0}, {10, "Any", 15, 1},
        {0, "Digit", 20, 0}, {20, "Digit", 20, 0}, {20, "Any", 20, 1}, {0, "Sharp", 30, 0},
        {30, "Digit", 30, 0}, {30, "Any", 30, 1}, {0, "Apostrophe", 40, 0}, {41, "Apostrophe", 42, 0},
        {40, "Any", 41, 0}, {0, "Comma", 50, 0}, {0, "Bracket", 51, 0}, {0, "Colon", 52, 0},
        {0, "Dot", 60, 0}, {60, "Dot", 65, 0}, {0, "Semicolon", 70, 0}, {0, "Slash", 80, 0},
        {80, "Slash", 81, 0}, {81, "Enter", 82, 0}, {81, "Any", 81, 0}, {0, "Quote", 90, 0},
        {90, "Quote", 91, 0}, {90, "Any", 90, 0}};
    for (const auto &m : moves)
        Transitions.append({m.from, QLatin1String(m.cls), m.to, m.back, -1});
    const struct { int state; const char *kind; } kinds[] = {
        {15, "Identifier"}, {20, "Number"}, {30, "Code"}, {42, "Sign"}, {50, "Comma"}, {51, "Bracket"},
        {52, "Colon"}, {65, "TwoDots"}, {70, "Semicolon"}, {82, "Comment"}, {91, "String"}};
    for (const auto &k : kinds)
        TokenRules.append({k.state, QLatin1String(k.kind), -1, -1, {}});
    compile();
}

void TLexicalParser::compile()
{
    m_classNames.clear();
    QHash<QString, int> ids;
    auto idOf = [&](const QString &name) {
        auto it = ids.constFind(name);
        if (it != ids.cend())
            return *it;
        const int id = int(m_classNames.size());
        m_classNames << name;
        ids.insert(name, id);
        return id;
    };
    for (int c = 0; c < 256; ++c)
        m_classOf[c] = Alphabet[c].isEmpty() ? -1 : idOf(Alphabet[c]);
    m_wideClassOf.clear();
    for (auto it = WideAlphabet.cbegin(); it != WideAlphabet.cend(); ++it)
        if (!it->isEmpty())
            m_wideClassOf.insert(it.key(), idOf(*it));
    m_transitionClass.clear();
    m_byState.clear();
    for (int i = 0; i < Transitions.size(); ++i) {
        const TRule1 &r = Transitions[i];
        m_transitionClass << (r.ClassName == kAny ? -2 : idOf(r.ClassName));
        m_byState[r.FromState].transitions << i;
    }
    m_words.clear();
    m_words.reserve(TokenRules.size());
    for (int i = 0; i < TokenRules.size(); ++i) {
        m_byState[TokenRules[i].State].tokenRules << i;
        WordSet words;
        words.exact.reserve(TokenRules[i].Words.size());
        words.folded.reserve(TokenRules[i].Words.size());
        for (const QString &w : TokenRules[i].Words) {
            words.exact.insert(w);
            words.folded.insert(w.toCaseFolded());
        }
        m_words << words;
    }
}

const TRule1 *TLexicalParser::FindTransition(int &state, const QString &className, int context) const
{
    for (const TRule1 &r : Transitions) {
        if (r.FromState == state && (r.ClassName == className || r.ClassName == kAny)
            && (r.Context == -1 || r.Context == context)) {
            state = r.ToState;
            return &r;
        }
    }
    return nullptr;
}

const TRule2 *TLexicalParser::FindTokenRule(int state, QStringView text, int &context) const
{
    const auto it = m_byState.constFind(state);
    if (it == m_byState.cend())
        return nullptr;
    QString word, folded; // made once a word list asks for them
    for (int index : it->tokenRules) {
        const TRule2 &r = TokenRules[index];
        if (r.Context != -1 && r.Context != context)
            continue;
        if (!r.Words.isEmpty()) {
            if (word.isNull())
                word = text.toString();
            if (IgnoreCase) {
                if (folded.isNull())
                    folded = word.toCaseFolded();
                if (!m_words[index].folded.contains(folded))
                    continue;
            } else if (!m_words[index].exact.contains(word)) {
                continue;
            }
        }
        if (r.NewContext != -1)
            context = r.NewContext;
        return &r;
    }
    return nullptr;
}

const TTokenHighlight *TLexicalParser::FindHighlight(const QString &kind) const
{
    for (const TTokenHighlight &h : Highlights)
        if (h.TokenKind == kind)
            return &h;
    return nullptr;
}

QString TLexicalParser::Property(const QString &name) const
{
    for (const QString &p : Properties) {
        const qsizetype eq = p.indexOf(QLatin1Char('='));
        if (p.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return p.mid(eq + 1);
    }
    return {};
}

void TLexicalParser::Scan(const QString &text, int &state, int &context, int offset, const ColourCallback &colour,
                          QList<TToken> *tokens) const
{
    const int n = int(text.size());
    int b = 1, f = 1;
    int S = state, C = context;
    auto emitToken = [&](int x, int y, int s) {
        if (x > y)
            return;
        const TRule2 *rule = FindTokenRule(s, QStringView(text).mid(x - 1, y - x + 1), C);
        if (colour && rule) {
            if (const TTokenHighlight *h = FindHighlight(rule->TokenKind))
                colour(offset + x - 1, offset + y, h->Color, h->Style);
        }
        if (tokens)
            tokens->append({x, y, rule ? rule->TokenKind : QString()});
    };
    while (b <= n) {
        const char16_t code = text.at(b - 1).unicode();
        const int cls = classOf(code);
        const TRule1 *move = nullptr;
        if (const auto it = m_byState.constFind(S); it != m_byState.cend()) {
            for (int index : it->transitions) {
                const TRule1 &r = Transitions[index];
                const int rc = m_transitionClass[index];
                if ((rc == -2 || (cls >= 0 && rc == cls)) && (r.Context == -1 || r.Context == C)) {
                    move = &r;
                    break;
                }
            }
        }
        if (move) {
            S = move->ToState;
            if (move->Back > 0) {
                int e = b - move->Back;
                // A Back that would give back more than the token read cannot
                // end a token; such rules are refused when compiling, and
                // this keeps the scan moving should one slip through.
                if (e < f)
                    e = b > f ? b - 1 : b;
                emitToken(f, e, S);
                f = e + 1;
                S = 0;
                b = e + 1;
            } else {
                ++b;
            }
        } else if (S != 0) {
            emitToken(f, b - 1, S);
            f = b;
            S = 0;
        } else {
            emitToken(f, b, 0);
            f = f == b ? b + 1 : b;
            ++b;
        }
    }
    if (f <= n)
        emitToken(f, n, S);
    state = S;
    context = C;
}

QString TLexicalParser::refuseStallingRules(const QList<int> &transitionLines, int *line)
{
    // The fewest characters any token holds on reaching each state: a Back
    // above that could hand back what the token has not read, and a move
    // back to state 0 without Back would let a character sit in two tokens.
    QHash<int, int> depth{{0, 0}};
    bool changed = true;
    while (changed) {
        changed = false;
        for (const TRule1 &r : std::as_const(Transitions)) {
            if (r.Back != 0 || !depth.contains(r.FromState) || r.ToState == 0)
                continue;
            const int d = depth.value(r.FromState) + 1;
            if (!depth.contains(r.ToState) || depth.value(r.ToState) > d) {
                depth.insert(r.ToState, d);
                changed = true;
            }
        }
    }
    QString first;
    QList<TRule1> kept;
    for (qsizetype k = 0; k < Transitions.size(); ++k) {
        const TRule1 &r = Transitions[k];
        QString why;
        if (r.ToState == 0 && r.Back == 0)
            why = QStringLiteral("Error: A1(%1, %2, 0) returns to state 0 without Back.").arg(r.FromState).arg(r.ClassName);
        else if (r.Back > 0 && depth.contains(r.FromState) && r.Back > depth.value(r.FromState))
            why = QStringLiteral("Error: A1(%1, %2, %3, %4) gives back more characters than a token in state %1 holds.")
                      .arg(r.FromState).arg(r.ClassName).arg(r.ToState).arg(r.Back);
        if (why.isEmpty()) {
            kept << r;
        } else if (first.isEmpty()) {
            first = why;
            if (line)
                *line = transitionLines.value(k);
        }
    }
    Transitions = kept;
    return first;
}

TLexicalParser::LoadResult TLexicalParser::LoadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Clear();
        loadReadingRules();
        LoadResult failed;
        failed.failure = QStringLiteral("Cannot open file %1").arg(path);
        failed.file = QFileInfo(path).fileName();
        return failed;
    }
    return LoadFromText(file.readAll(), path);
}

TLexicalParser::LoadResult TLexicalParser::LoadFromText(const QByteArray &bytes, const QString &path)
{
    Clear();
    loadReadingRules();
    // Definitions are UTF-8 (a byte-order mark is dropped); bytes that are
    // not are read as Latin-1, as older definitions were written.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8.decode(bytes);
    if (utf8.hasError())
        decoded = QString::fromLatin1(bytes);
    // Lines joined again with CR LF after each, the last one included.
    QString text;
    QList<int> lineStarts;
    for (const QString &line : linesort::splitLines(decoded)) {
        lineStarts << int(text.size());
        text += line + QLatin1String("\r\n");
    }
    // The line (from 1) of a 1-based position of the text.
    auto lineOf = [&lineStarts](int position) {
        return int(std::upper_bound(lineStarts.cbegin(), lineStarts.cend(), position - 1) - lineStarts.cbegin());
    };

    QList<TToken> raw;
    raw.reserve(text.size() / 8);
    int state = 0, context = 0;
    Scan(text, state, context, 0, {}, &raw);
    QList<Tok> toks;
    toks.reserve(raw.size());
    for (const TToken &t : std::as_const(raw)) {
        const QStringView s = QStringView(text).mid(t.StartPos - 1, t.EndPos - t.StartPos + 1);
        if (t.Kind == QLatin1String("Comment"))
            continue;
        if (t.Kind.isEmpty() && (s == QLatin1String(" ") || s == QLatin1String("\r") || s == QLatin1String("\n")))
            continue;
        toks.append({t.Kind, s, lineOf(t.StartPos), lineOf(t.EndPos)});
    }
    Clear();

    LoadResult result;
    result.file = QFileInfo(path).fileName();
    qsizetype i = 0;
    qsizetype statement = 0; // the first token of the statement being read
    QList<int> transitionLines;
    // The line an error at token k belongs to.
    auto lineAt = [&](qsizetype k, bool after) {
        if (toks.isEmpty())
            return 1;
        if (k >= toks.size())
            return toks.last().endLine;
        if (after && k > statement && toks[k].line > toks[k - 1].endLine)
            return toks[k - 1].endLine;
        return toks[k].line;
    };
    auto at = [&](qsizetype k) -> const Tok & {
        if (k >= toks.size())
            throw Failure{QStringLiteral("List index out of bounds (%1)").arg(k)};
        return toks[k];
    };
    auto is = [&](qsizetype k, const char *kind, const char *txt = nullptr) {
        const Tok &t = at(k);
        return t.kind == QLatin1String(kind) && (!txt || t.text == QLatin1String(txt));
    };
    auto expect = [&](const char *kind, const char *txt, const char *error) {
        if (!is(i, kind, txt))
            throw SyntaxError{QLatin1String(error), true};
        ++i;
    };
    auto number = [&]() {
        if (!is(i, "Number"))
            throw SyntaxError{QStringLiteral("Error: Integer Value expected.")};
        const int value = toInt32(at(i).text);
        ++i;
        return value;
    };
    auto numberOrAny = [&]() {
        if (is(i, "Identifier") && at(i).text == kAny) {
            ++i;
            return -1;
        }
        return number();
    };
    auto identifier = [&]() {
        if (!is(i, "Identifier"))
            throw SyntaxError{QStringLiteral("Error: Identifier expected.")};
        return at(i++).text.toString();
    };
    auto string = [&]() {
        if (!is(i, "String"))
            throw SyntaxError{QStringLiteral("Error: String expected.")};
        const QStringView s = at(i++).text;
        return s.mid(1, s.size() - 2).toString();
    };
    // A character's code: its own for 'x' (above 255 too), modulo 256 for #n.
    auto character = [&]() -> int {
        if (is(i, "Sign"))
            return at(i++).text.at(1).unicode();
        if (is(i, "Code")) {
            const int code = toInt32(at(i).text.mid(1)) & 0xFF;
            ++i;
            return code;
        }
        throw SyntaxError{QStringLiteral("Error: char expected.")};
    };

    try {
        while (i < toks.size()) {
            statement = i;
            if (is(i, "String")) {
                ++i;
                continue;
            }
            const QString word = identifier();
            if (equalWord(word, "Property")) {
                expect("Bracket", "(", "Error: \"(\" expected.");
                const QString name = identifier();
                expect("Comma", nullptr, "Error: \",\" expected.");
                const QString value = string();
                expect("Bracket", ")", "Error: \")\" expected.");
                expect("Semicolon", nullptr, "Error: \";\" expected.");
                Properties << name + QLatin1Char('=') + value;
                if (equalWord(name, "IgnoreCase"))
                    IgnoreCase = !(equalWord(value, "No") || value == QLatin1String("0"));
            } else if (equalWord(word, "A1")) {
                TRule1 r;
                expect("Bracket", "(", "Error: \"(\" expected.");
                r.FromState = number();
                expect("Comma", nullptr, "Error: \",\" expected.");
                r.ClassName = identifier();
                expect("Comma", nullptr, "Error: \",\" expected.");
                r.ToState = number();
                if (is(i, "Comma")) {
                    ++i;
                    r.Back = number();
                    if (is(i, "Comma")) {
                        ++i;
                        r.Context = numberOrAny();
                    }
                }
                expect("Bracket", ")", "Error: \")\" expected.");
                expect("Semicolon", nullptr, "Error: \";\" expected.");
                Transitions << r;
                transitionLines << toks[statement].line;
            } else if (equalWord(word, "A2")) {
                TRule2 r;
                expect("Bracket", "(", "Error: \"(\" expected.");
                r.State = number();
                expect("Comma", nullptr, "Error: \",\" expected.");
                r.TokenKind = identifier();
                if (is(i, "Comma")) {
                    ++i;
                    r.Context = numberOrAny();
                    if (is(i, "Comma")) {
                        ++i;
                        r.NewContext = numberOrAny();
                    }
                }
                expect("Bracket", ")", "Error: \")\" expected.");
                if (is(i, "Identifier") && equalWord(at(i).text, "for")) {
                    ++i;
                    for (;;) {
                        r.Words << string();
                        if (is(i, "Comma")) {
                            ++i;
                            continue;
                        }
                        break;
                    }
                }
                if (!is(i, "Semicolon"))
                    throw SyntaxError{QStringLiteral("Error: \";\" or \",\" expected."), true};
                ++i;
                TokenRules << r;
            } else if (equalWord(word, "Highlight")) {
                TTokenHighlight h;
                expect("Bracket", "(", "Error: \"(\" expected.");
                for (;;) {
                    const QString key = identifier();
                    auto colourValue = [&]() {
                        expect("Colon", nullptr, "Error: \":\" expected.");
                        if (!is(i, "Identifier"))
                            throw SyntaxError{QStringLiteral("Error: Identifier expected.")};
                        const QString name = at(i).text.toString();
                        quint32 v = 0;
                        if (!colorFromName(name, &v))
                            throw Failure{invalidInteger(QStringLiteral("cl") + name)};
                        ++i;
                        return v;
                    };
                    if (equalWord(key, "TokenKind")) {
                        expect("Colon", nullptr, "Error: \":\" expected.");
                        h.TokenKind = identifier();
                    } else if (equalWord(key, "Color")) {
                        h.Color = colourValue();
                    } else if (equalWord(key, "BackColor")) {
                        h.BackColor = colourValue();
                    } else if (equalWord(key, "Style")) {
                        expect("Colon", nullptr, "Error: \":\" expected.");
                        expect("Bracket", "[", "Error: \"[\" expected.");
                        quint8 style = 0;
                        if (!is(i, "Bracket", "]")) {
                            for (;;) {
                                const QString s = identifier();
                                if (equalWord(s, "Bold"))
                                    style |= 1;
                                else if (equalWord(s, "Italic"))
                                    style |= 2;
                                else if (equalWord(s, "Underline"))
                                    style |= 4;
                                else if (equalWord(s, "Strikeout"))
                                    style |= 8;
                                else {
                                    --i; // the error is the name itself
                                    throw SyntaxError{QStringLiteral("Error: Identifier expected.")};
                                }
                                if (is(i, "Comma")) {
                                    ++i;
                                    continue;
                                }
                                if (!is(i, "Bracket", "]"))
                                    throw SyntaxError{QStringLiteral("Error: \"]\" or \",\" expected."), true};
                                break;
                            }
                        }
                        ++i; // "]"
                        h.Style = style;
                    }
                    if (is(i, "Comma")) {
                        ++i;
                        continue;
                    }
                    if (!is(i, "Bracket", ")"))
                        throw SyntaxError{QStringLiteral("Error: \")\" or \",\" expected."), true};
                    ++i;
                    break;
                }
                expect("Semicolon", nullptr, "Error: \";\" expected.");
                Highlights << h;
            } else {
                // A class definition: the identifier is the class's name.
                expect("Colon", nullptr, "Error: \":\" expected.");
                for (;;) {
                    const int from = character();
                    int to = from;
                    if (is(i, "TwoDots")) {
                        ++i;
                        to = character();
                    }
                    for (int c = from; c <= to; ++c) {
                        if (c < 256)
                            Alphabet[c] = word;
                        else
                            WideAlphabet.insert(char16_t(c), word);
                    }
                    if (is(i, "Comma")) {
                        ++i;
                        continue;
                    }
                    if (!is(i, "Semicolon"))
                        throw SyntaxError{QStringLiteral("Error: \";\" or \",\" expected."), true};
                    ++i;
                    break;
                }
            }
        }
    } catch (const SyntaxError &e) {
        result.syntaxError = e.text;
        result.syntaxLine = lineAt(i, e.after);
    } catch (const Failure &e) {
        // What was compiled stays in force, so it must be safe to scan too.
        result.failure = e.text;
        result.failureLine = lineAt(i, false);
        refuseStallingRules(transitionLines, nullptr);
        compile();
        return result;
    }
    int refusedLine = 0;
    const QString refused = refuseStallingRules(transitionLines, &refusedLine);
    if (result.syntaxError.isEmpty()) {
        result.syntaxError = refused;
        result.syntaxLine = refusedLine;
    }
    compile();
    FileName = path;
    return result;
}
