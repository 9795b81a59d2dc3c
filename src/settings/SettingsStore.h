#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The per-user settings tree: one INI file below the user's config folder,
// keys laid out as paths of subkeys ("Options", "Print/HeaderFont",
// "Bookmarks/<name>") holding named values. Three access styles share it:
// section style (integers as signed decimal text, booleans "1"/"0"), typed
// style for Print (doubles kept exactly) and direct style for the keys opened
// by path. No read reports an error: a missing or unparsable value yields the
// caller's default.
//
// Changes are kept in memory until sync(), which re-reads the file, replays
// them over what another copy of the program may have written meanwhile, and
// replaces the file atomically. (Qt 6.4's QSettings can report success after
// replacing its file with a truncated one when the disk fills up, so the
// store reads and writes its INI text itself.)
class TSettingsStore
{
public:
    // The store of the current user ($XDG_CONFIG_HOME/Velloran/Quillora.ini).
    TSettingsStore();
    explicit TSettingsStore(const QString &iniPath);
    ~TSettingsStore();
    TSettingsStore(const TSettingsStore &) = delete;
    TSettingsStore &operator=(const TSettingsStore &) = delete;

    static QString defaultPath();
    // The path of a subkey named by the user (a bookmark "a/b"): its name may
    // hold "/", which then does not split the path.
    static QString child(const QString &key, const QString &name);
    QString fileName() const { return m_path; }

    bool contains(const QString &key, const QString &name) const;
    QString readString(const QString &key, const QString &name, const QString &def) const;
    int readInteger(const QString &key, const QString &name, int def) const;
    // A boolean is read as an integer and is true when it is not zero.
    bool readBool(const QString &key, const QString &name, bool def) const;
    double readDouble(const QString &key, const QString &name, double def) const;

    void writeString(const QString &key, const QString &name, const QString &value);
    void writeInteger(const QString &key, const QString &name, int value);
    void writeBool(const QString &key, const QString &name, bool value);
    // Doubles are written in the shortest form that reads back bit for bit.
    void writeDouble(const QString &key, const QString &name, double value);

    // Direct subkeys and value names of a key, in a stable order (by name,
    // ignoring case, as the registry lists them).
    QStringList subkeys(const QString &key) const;
    QStringList valueNames(const QString &key) const;

    void deleteValue(const QString &key, const QString &name);
    // Deletes the key with all its values and subkeys.
    void deleteKey(const QString &key);

    // Writes pending changes: the new file is complete before it replaces the
    // old one, and only the user may read or write it. Returns false when the
    // write failed (the previous file is then whole and the changes stay
    // pending). Without pending changes nothing is written.
    bool sync();

    // The INI text of a tree, and its parse; exposed for tests.
    using Tree = QMap<QString, QMap<QString, QString>>; // escaped key path -> escaped name -> value
    static QByteArray serialize(const Tree &tree);
    static Tree parse(const QByteArray &text);

private:
    struct Change
    {
        enum Kind { Set, RemoveValue, RemoveKey } kind;
        QString key, name, value; // escaped key path and name
    };
    static void applyChange(Tree &tree, const Change &change);
    void record(const Change &change);
    Tree readFile() const;

    QString m_path;
    Tree m_tree;
    QList<Change> m_pending;
};
