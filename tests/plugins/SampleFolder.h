#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

// The plug-ins folder of the settings' defaults, holding exactly the
// sample plug-ins named (file names without ".plg"), as a user copies them
// in: their own files, readable by all, writable by them alone.
inline QString pluginsFolder()
{
    return QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Velloran/Quillora/Plugins"));
}

inline bool installSamples(const QStringList &names)
{
    QDir folder(pluginsFolder());
    folder.removeRecursively();
    if (!QDir().mkpath(folder.path()))
        return false;
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const QString &name : names) {
        const QString target = folder.filePath(name + QStringLiteral(".plg"));
        if (!QFile::copy(QStringLiteral(QUILLORA_PLUGIN_SAMPLES "/") + name + QStringLiteral(".plg"), target))
            return false;
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    }
    return true;
}

// The samples in the order the file system lists the folder (without ".plg"),
// which is the order the program finds them in.
inline QStringList discoveryOrder()
{
    QStringList names;
    QDirIterator it(pluginsFolder(), QDir::Files);
    while (it.hasNext())
        names << QFileInfo(it.next()).completeBaseName();
    return names;
}

// Where the samples write what they were given (QUILLORA_SAMPLE_OUT).
inline QString sampleOut()
{
    return QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("sample-out.txt"));
}
