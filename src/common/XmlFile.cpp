/*
 * Reads and writes the program's XML files as a tree. Each TXmlElement owns its children through
 * unique_ptr, knows its parent and keeps its attributes as ordered name and value pairs.
 * TXmlDocument holds a root whose children are the top-level elements. parse runs a Reader that
 * builds the tree tag by tag, recording only the first problem with its line while keeping what it
 * could read. load adds a size limit and the file read, and save writes the tree back with
 * two-space indents and CR LF. Text between tags, comments and declarations are reported, because
 * writing back would lose them.
 */
#include "XmlFile.h"

#include "ByteIO.h"
#include "CodePage.h"

#include <QCoreApplication>
#include <QFileInfo>

// ---------------------------------------------------------------- elements

TXmlElement::TXmlElement(const QString &name)
    : m_name(name)
{
}

// Children go with their parent, freed through their unique_ptr.
TXmlElement::~TXmlElement() = default;

// The first pair with the name wins; later duplicates added by appendAttribute are not seen here.
bool TXmlElement::hasAttribute(const QString &name) const
{
    for (const Attribute &a : m_attributes)
        if (a.first == name)
            return true;
    return false;
}

QString TXmlElement::attribute(const QString &name, const QString &fallback) const
{
    for (const Attribute &a : m_attributes)
        if (a.first == name)
            return a.second;
    return fallback;
}

// Only the first of several pairs with the same name is changed.
void TXmlElement::setAttribute(const QString &name, const QString &value)
{
    for (Attribute &a : m_attributes)
        if (a.first == name) {
            a.second = value;
            return;
        }
    m_attributes.append({name, value});
}

void TXmlElement::appendAttribute(const QString &name, const QString &value)
{
    m_attributes.append({name, value});
}

void TXmlElement::removeAttribute(const QString &name)
{
    // Every pair with the name goes, duplicates included.
    m_attributes.removeIf([&](const Attribute &a) { return a.first == name; });
}

TXmlElement *TXmlElement::child(int index) const
{
    // Null for an index out of range, so callers can probe without checking first.
    return index >= 0 && index < childCount() ? m_children[size_t(index)].get() : nullptr;
}

int TXmlElement::indexOf(const TXmlElement *child) const
{
    // A linear search by address; -1 when the element is not a direct child.
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child)
            return int(i);
    return -1;
}

bool TXmlElement::isWithin(const TXmlElement *other) const
{
    // Walks up through the parents, so an element counts as within itself.
    for (const TXmlElement *e = this; e; e = e->m_parent)
        if (e == other)
            return true;
    return false;
}

TXmlElement *TXmlElement::appendChild(std::unique_ptr<TXmlElement> child)
{
    return insertChild(childCount(), std::move(child));
}

TXmlElement *TXmlElement::appendChild(const QString &name)
{
    return appendChild(std::make_unique<TXmlElement>(name));
}

TXmlElement *TXmlElement::insertChild(int index, std::unique_ptr<TXmlElement> child)
{
    // An element cannot take itself or one of its ancestors as a child: the
    // tree would own itself.
    Q_ASSERT(child && !isWithin(child.get()));
    // The index is clamped: -3 becomes 0, and 99 with two children becomes 2, which appends.
    index = qBound(0, index, childCount());
    // The parent link is set here, so every insert path keeps it right for isWithin and the
    // Reader's closing tags.
    child->m_parent = this;
    TXmlElement *raw = child.get();
    m_children.insert(m_children.begin() + index, std::move(child));
    return raw;
}

std::unique_ptr<TXmlElement> TXmlElement::takeChild(TXmlElement *child)
{
    const int i = indexOf(child);
    if (i < 0)
        return nullptr;
    std::unique_ptr<TXmlElement> out = std::move(m_children[size_t(i)]);
    m_children.erase(m_children.begin() + i);
    // Clearing the parent makes the taken subtree a tree of its own, so isWithin stops at it.
    out->m_parent = nullptr;
    return out;
}

// ---------------------------------------------------------------- escaping

QString TXmlDocument::escape(const QString &value)
{
    QString out;
    // One eighth extra leaves room for a few entities without regrowing.
    out.reserve(value.size() + value.size() / 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        // The apostrophe is left as it is because writeElement always quotes values with '"'.
        case '"': out += QLatin1String("&quot;"); break;
        // Line breaks become character references, so each value stays on one line and a reader
        // that normalises blanks in attributes keeps them.
        case '\r': out += QLatin1String("&#13;"); break;
        case '\n': out += QLatin1String("&#10;"); break;
        default: out += c;
        }
    }
    return out;
}

namespace {

// The character an entity names, or -1 for something that is not one of ours.
char32_t entityValue(QStringView name)
{
    if (name == u"lt")
        return '<';
    if (name == u"gt")
        return '>';
    if (name == u"quot")
        return '"';
    if (name == u"amp")
        return '&';
    if (name == u"apos")
        return '\'';
    // Anything else must be a numeric reference; a lone "#" is too short.
    if (name.size() < 2 || name[0] != u'#')
        return char32_t(-1);
    bool ok = false;
    // "#x41" reads "41" as hex, giving 'A'; "#65" reads decimal 65, giving 'A' as well.
    const uint code = (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                           : name.mid(1).toUInt(&ok, 10);
    // Zero, values beyond Unicode and surrogates are refused, so "&#xD800;" stays in the text as
    // written.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return char32_t(-1);
    return char32_t(code);
}

} // namespace

// One pass over the value: a text that holds "&#10;" literally is written as
// "&amp;#10;" and must come back as those five characters, which replacing
// entity by entity (first "&amp;", then "&#10;") would turn into a line break.
QString TXmlDocument::unescape(const QString &value)
{
    // Without '&' nothing can change, and the value is returned as it came.
    if (!value.contains(u'&'))
        return value;
    QString out;
    out.reserve(value.size());
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = value[i];
        if (c == u'&') {
            // Entities are short; looking further for the ';' would make a
            // value full of bare '&' cost the square of its length.
            const qsizetype semi = QStringView(value).mid(i + 1, 10).indexOf(u';') + i + 1;
            if (semi > i + 1) {
                const char32_t code = entityValue(QStringView(value).mid(i + 1, semi - i - 1));
                if (code != char32_t(-1)) {
                    // Codes above 0xFFFF come out as a surrogate pair.
                    out += QString::fromUcs4(&code, 1);
                    i = semi;
                    continue;
                }
            }
        }
        // An '&' that starts no known entity is kept literally, and reading goes on from the next
        // character.
        out += c;
    }
    return out;
}

// ---------------------------------------------------------------- reading

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("XmlFile", text);
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Names are kept to what can be written back and read again as the same
// name: no blanks or control characters, quotes, markup or entity characters.
bool isName(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.isSpace() || QStringView(u"<>/\"'=&").contains(c))
            return false;
    return true;
}

class Reader
{
public:
    Reader(const QString &text, TXmlElement &root)
        : m_text(text)
        , m_current(&root)
        , m_root(&root)
    {
    }

    void run()
    {
        // Most problems are only recorded, and reading goes on to keep what it can; only a tag
        // without '>' or too deep nesting stops it.
        const qsizetype n = m_text.size();
        qsizetype i = 0;
        while (i < n) {
            if (isBlank(m_text[i])) {
                ++i;
                continue;
            }
            if (m_text[i] != u'<') {
                // Text between tags: the files hold none, and it would be
                // lost on writing back.
                fail(i, tr("text outside a tag"));
                // Reading resumes at the next '<', or the text ends.
                const qsizetype next = m_text.indexOf(u'<', i);
                i = next < 0 ? n : next;
                continue;
            }
            if (m_text.mid(i, 4) == QLatin1String("<!--")) {
                fail(i, tr("a comment (it would be lost)"));
                const qsizetype end = m_text.indexOf(QLatin1String("-->"), i + 4);
                i = end < 0 ? n : end + 3;
                continue;
            }
            // A '>' inside a quoted value would end the tag here; escape writes every '>' as
            // "&gt;", so files saved by this class do not contain one there.
            const qsizetype close = m_text.indexOf(u'>', i + 1);
            if (close < 0) {
                fail(i, tr("a tag that is not closed"));
                return;
            }
            const QStringView tag = QStringView(m_text).mid(i + 1, close - i - 1);
            if (!handleTag(tag, i))
                return;
            i = close + 1;
        }
        // Elements still open at the end are kept, but the read counts as not whole.
        if (m_current != m_root)
            fail(n, tr("<%1> is not closed").arg(m_current->name()));
    }

    bool whole() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

private:
    bool handleTag(QStringView tag, qsizetype at)
    {
        if (tag.startsWith(u'?'))
            return true; // an XML declaration carries nothing of ours
        if (tag.startsWith(u'!')) {
            fail(at, tr("a declaration that is not understood"));
            return true;
        }
        if (tag.startsWith(u'/')) {
            const QString name = tag.mid(1).trimmed().toString();
            // The name is looked up from the innermost open element outwards. In <a><b></a> the
            // close of a also closes b, reports "<b> is not closed" and returns to a's parent.
            for (TXmlElement *e = m_current; e != m_root; e = e->parent()) {
                if (e->name() == name) {
                    if (e != m_current)
                        fail(at, tr("<%1> is not closed").arg(m_current->name()));
                    m_current = e->parent();
                    // Several levels may close at once, so the depth is counted again.
                    m_depth = depthOf(m_current);
                    return true;
                }
            }
            // A close that matches no open element leaves the tree unchanged.
            fail(at, tr("</%1> closes nothing").arg(name));
            return true;
        }
        bool empty = false;
        if (tag.endsWith(u'/')) {
            empty = true;
            tag.chop(1);
        }
        qsizetype sp = 0;
        // The name runs up to the first blank: "item key="1"" gives "item".
        while (sp < tag.size() && !isBlank(tag[sp]))
            ++sp;
        const QString name = tag.left(sp).toString();
        if (!isName(name)) {
            fail(at, tr("a tag without a name"));
            return true;
        }
        // Checked before appending; returning false stops run, so no element deeper than the limit
        // is made.
        if (m_depth >= TXmlDocument::kMaxDepth) {
            fail(at, tr("elements nested too deeply"));
            return false;
        }
        TXmlElement *e = m_current->appendChild(name);
        readAttributes(*e, tag.mid(sp), at);
        // A self-closing element is added but not entered.
        if (!empty) {
            m_current = e;
            ++m_depth;
        }
        return true;
    }

    void readAttributes(TXmlElement &e, QStringView s, qsizetype at)
    {
        // Each pass reads one name="value". At the first one not understood it stops, keeping the
        // attributes read before it.
        qsizetype i = 0;
        const qsizetype n = s.size();
        while (true) {
            while (i < n && isBlank(s[i]))
                ++i;
            if (i >= n)
                return;
            const qsizetype nameStart = i;
            while (i < n && s[i] != u'=' && !isBlank(s[i]))
                ++i;
            const QString attrName = s.mid(nameStart, i - nameStart).toString();
            while (i < n && isBlank(s[i]))
                ++i;
            // A name without '=', such as a bare "checked", is not understood.
            if (!isName(attrName) || i >= n || s[i] != u'=') {
                fail(at, tr("an attribute of <%1> is not understood").arg(e.name()));
                return;
            }
            ++i;
            while (i < n && isBlank(s[i]))
                ++i;
            if (i >= n || (s[i] != u'"' && s[i] != u'\'')) {
                fail(at, tr("an attribute of <%1> is not understood").arg(e.name()));
                return;
            }
            // A value ends at its own kind of quote, so 'say "hi"' may hold double quotes.
            const QChar quote = s[i++];
            const qsizetype end = s.indexOf(quote, i);
            if (end < 0) {
                fail(at, tr("an attribute of <%1> is not understood").arg(e.name()));
                return;
            }
            // Appended rather than set: a repeated name stays, and is written
            // back, though look-ups see only the first.
            e.appendAttribute(attrName, TXmlDocument::unescape(s.mid(i, end - i).toString()));
            i = end + 1;
        }
    }

    // The root counts 0 and a top-level element 1, matching m_depth after entering it.
    static int depthOf(const TXmlElement *e)
    {
        int d = 0;
        for (; e && e->parent(); e = e->parent())
            ++d;
        return d;
    }

    void fail(qsizetype at, const QString &what)
    {
        // Only the first error is kept, since later ones often follow from it.
        if (!m_error.isEmpty())
            return;
        const int line = int(QStringView(m_text).left(at).count(u'\n')) + 1;
        m_error = tr("line %1: %2").arg(line).arg(what);
    }

    // A reference: the Reader must not outlive the text it reads, which parse keeps as a local.
    const QString &m_text;
    TXmlElement *m_current;
    TXmlElement *m_root;
    int m_depth = 0;
    QString m_error;
};

} // namespace

TXmlDocument::TXmlDocument() = default;

bool TXmlDocument::parse(const QByteArray &bytes)
{
    // The old tree is freed child by child from the end, as each taken unique_ptr is dropped.
    while (m_root.childCount() > 0)
        m_root.takeChild(m_root.child(m_root.childCount() - 1));
    const QString text = codepage::utf8OrAnsi(bytes);
    Reader reader(text, m_root);
    reader.run();
    // Whatever was read stays in the tree even when the result is false.
    m_whole = reader.whole();
    m_error = reader.error();
    return m_whole;
}

bool TXmlDocument::load(const QString &path)
{
    const QFileInfo info(path);
    // A missing file skips this check and fails in readFile. Parsing empty bytes only clears the
    // tree, so the error is set afterwards.
    if (info.exists() && info.size() > kMaxFileSize) {
        parse(QByteArray());
        m_whole = false;
        m_error = tr("the file is larger than %1 MB").arg(kMaxFileSize / (1024 * 1024));
        return false;
    }
    QByteArray bytes;
    QString error;
    if (!byteio::readFile(path, bytes, &error)) {
        parse(QByteArray());
        m_whole = false;
        m_error = error;
        return false;
    }
    return parse(bytes);
}

// ---------------------------------------------------------------- writing

namespace {

// Attributes go out in their stored order, duplicates too. An element at level 1 starts with two
// blanks.
void writeElement(const TXmlElement &e, int level, QString &out)
{
    const QString indent(level * 2, u' ');
    out += indent;
    out += u'<';
    out += e.name();
    for (const TXmlElement::Attribute &a : e.attributes()) {
        out += u' ';
        out += a.first;
        out += QLatin1String("=\"");
        out += TXmlDocument::escape(a.second);
        out += u'"';
    }
    // An element without children is written self-closing.
    if (e.childCount() == 0) {
        out += QLatin1String(" />\r\n");
        return;
    }
    out += QLatin1String(">\r\n");
    for (int i = 0; i < e.childCount(); ++i)
        writeElement(*e.child(i), level + 1, out);
    out += indent;
    out += QLatin1String("</");
    out += e.name();
    out += QLatin1String(">\r\n");
}

} // namespace

QByteArray TXmlDocument::toBytes() const
{
    QString out;
    for (int i = 0; i < m_root.childCount(); ++i)
        writeElement(*m_root.child(i), 0, out);
    // No XML declaration is written, and the text is always UTF-8, whatever the file was read as.
    return out.toUtf8();
}

bool TXmlDocument::save(const QString &path, QString *error) const
{
    // The whole text is built first and handed over in one piece.
    return byteio::writeFileAtomically(path, toBytes(), error);
}
