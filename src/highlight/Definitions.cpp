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

QString shipped(const QString &name)
{
    initResources();
    if (name.contains(u'/'))
        return QString();
    const QString path = QStringLiteral(":/highlighters/") + name;
    return QFileInfo::exists(path) ? path : QString();
}

QMap<QString, QString> defaultExtensions()
{
    QMap<QString, QString> map;
    const struct {
        const char *definition;
        QList<const char *> extensions;
    } shipped[] = {
        {"cpp.syn", {"c", "cc", "cpp", "cxx", "h", "hh", "hpp", "hxx"}},
        {"python.syn", {"py", "pyw"}},
        {"shell.syn", {"sh", "bash"}},
        {"ini.syn", {"ini", "cfg", "conf", "desktop"}},
        {"sql.syn", {"sql"}},
        {"pascal.syn", {"pas", "dpr", "pp", "inc"}},
        {"java.syn", {"java"}},
        {"javascript.syn", {"js", "mjs", "cjs", "ts"}},
        {"html.syn", {"htm", "html", "xhtml", "xml", "svg"}},
        {"css.syn", {"css"}},
    };
    for (const auto &s : shipped)
        for (const char *ext : s.extensions)
            map.insert(QLatin1String(ext), QLatin1String(s.definition));
    return map;
}

} // namespace definitions
