#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Points the user's settings, data, state and private runtime folders into a
// temporary folder, so that a suite never reads or removes anything of the
// user's own (settings, autosave copies, sockets of running copies).
inline void useTemporaryUserFolders(const QTemporaryDir &dir)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

// A file's bytes as the user would find them; "<missing>" when there is none.
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The value of one setting in the INI file's bytes: "name=value" in "[key]";
// "<missing>" when the file has none.
inline QString iniValue(const QByteArray &ini, const QString &key, const QString &name)
{
    QString section;
    for (const QString &line : QString::fromUtf8(ini).split(u'\n')) {
        if (line.startsWith(u'[') && line.endsWith(u']'))
            section = line.mid(1, line.size() - 2);
        else if (section == key && line.startsWith(name + u'='))
            return line.mid(name.size() + 1);
    }
    return QStringLiteral("<missing>");
}
