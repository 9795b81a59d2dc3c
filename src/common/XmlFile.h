#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

// The small XML dialect of the program's own files (snippet libraries,
// catalogs, the address book): no declaration, no text between tags, all data
// in attributes, one element per line indented by two spaces, CR LF line ends.
// Files written by the Windows program read here and the other way round.

class TXmlElement
{
public:
    using Attribute = QPair<QString, QString>;

    explicit TXmlElement(const QString &name = QString());
    ~TXmlElement();
    TXmlElement(const TXmlElement &) = delete;
    TXmlElement &operator=(const TXmlElement &) = delete;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    // Attributes keep the order they were read or set in, which is the order
    // they are written. Look-ups compare names exactly; the first one wins.
    const QList<Attribute> &attributes() const { return m_attributes; }
    bool hasAttribute(const QString &name) const;
    QString attribute(const QString &name, const QString &fallback = QString()) const;
    // Replaces the value of the first attribute of that name, or appends one.
    void setAttribute(const QString &name, const QString &value);
    // Appends even when the name is taken (a hand-made file may repeat one;
    // writing it back keeps both).
    void appendAttribute(const QString &name, const QString &value);
    void removeAttribute(const QString &name);
    void clearAttributes() { m_attributes.clear(); }

    TXmlElement *parent() const { return m_parent; }
    int childCount() const { return int(m_children.size()); }
    TXmlElement *child(int index) const;
    int indexOf(const TXmlElement *child) const;
    // True when this element is `other` or lies somewhere below it.
    bool isWithin(const TXmlElement *other) const;

    TXmlElement *appendChild(std::unique_ptr<TXmlElement> child);
    TXmlElement *appendChild(const QString &name);
    TXmlElement *insertChild(int index, std::unique_ptr<TXmlElement> child);
    // Detaches a direct child (with everything below it) and hands it over.
    std::unique_ptr<TXmlElement> takeChild(TXmlElement *child);

private:
    QString m_name;
    QList<Attribute> m_attributes;
    TXmlElement *m_parent = nullptr;
    std::vector<std::unique_ptr<TXmlElement>> m_children;
};

class TXmlDocument
{
public:
    // Deeper nesting than this is refused: no file of ours comes near it, and
    // a hostile one must not run the stack out while the tree is torn down.
    static constexpr int kMaxDepth = 256;
    // Larger files are refused before they are read.
    static constexpr qint64 kMaxFileSize = 256LL * 1024 * 1024;

    TXmlDocument();

    // The top-level elements of the file are the children of this nameless
    // element, so moving an element works the same at every level.
    TXmlElement &root() { return m_root; }
    const TXmlElement &root() const { return m_root; }
    TXmlElement *addTopLevel(const QString &name) { return m_root.appendChild(name); }

    // Reads the bytes, replacing what the document held. The elements read
    // before anything the reader does not understand are kept either way.
    // Returns true when every byte was understood, so that writing the
    // document back loses nothing; otherwise errorString() says where.
    bool parse(const QByteArray &bytes);
    // The same for a file; false also when it cannot be read at all.
    bool load(const QString &path);
    bool isWhole() const { return m_whole; }
    QString errorString() const { return m_error; }

    QByteArray toBytes() const;
    // Writes the new file whole beside the old one and only then puts it in
    // place, so a failed write leaves the previous file as it was.
    bool save(const QString &path, QString *error = nullptr) const;

    static QString escape(const QString &value);
    static QString unescape(const QString &value);

private:
    TXmlElement m_root;
    bool m_whole = true;
    QString m_error;
};
