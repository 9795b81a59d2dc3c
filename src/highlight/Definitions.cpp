#include "Definitions.h"

#include "common/ByteIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

static void initResources()
{
    Q_INIT_RESOURCE(highlighters);
}

namespace definitions {

int install(const QString &folder)
{
    initResources();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return 0;
    int written = 0;
    const QDir shipped(QStringLiteral(":/highlighters"));
    for (const QString &name : shipped.entryList({QStringLiteral("*.syn")}, QDir::Files)) {
        const QString target = QDir(folder).filePath(name);
        if (QFileInfo::exists(target))
            continue; // the user's own version stays
        QFile source(shipped.filePath(name));
        if (source.open(QIODevice::ReadOnly) && byteio::writeFileAtomically(target, source.readAll()))
            ++written;
    }
    return written;
}

QMap<QString, QString> defaultExtensions()
{
    QMap<QString, QString> map;
    for (const char *ext : {"c", "cc", "cpp", "cxx", "h", "hh", "hpp", "hxx"})
        map.insert(QLatin1String(ext), QStringLiteral("cpp.syn"));
    return map;
}

} // namespace definitions
