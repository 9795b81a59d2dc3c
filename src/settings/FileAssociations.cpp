#include "FileAssociations.h"

#include "MimeAppsList.h"
#include "SettingsStore.h"
#include "common/ByteIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kAssociations = QStringLiteral("Associations");
const QString kOwnTypePrefix = QStringLiteral("application/x-quillora-");
const char *const kIcons[] = {"accessories-text-editor", "x-office-document", "text-x-generic"};

// Exec= quoting of the desktop entry format: reserved characters escaped
// inside double quotes, then backslashes doubled at the string level.
QString quoteExecArgument(const QString &arg)
{
    QString q;
    for (QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            q += u'\\';
        q += c;
    }
    q = u'"' + q + u'"';
    return q.replace(u'\\', QStringLiteral("\\\\"));
}

bool containsIgnoringCase(const QStringList &list, const QString &s)
{
    return list.contains(s, Qt::CaseInsensitive);
}

QString extensionStem(const QString &extension)
{
    QString stem;
    for (QChar c : extension.toLower())
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            stem += c;
    return stem;
}

} // namespace

TAssociationPaths TAssociationPaths::forUser(const QString &programPath)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return {data + QStringLiteral("/applications"), data + QStringLiteral("/mime"), TMimeAppsList::defaultPath(),
            programPath, installedEntryFor(programPath)};
}

QString TAssociationPaths::installedEntryFor(const QString &programPath)
{
    const QFileInfo program(programPath);
    QDir prefix = program.absoluteDir();
    if (prefix.dirName() != QLatin1String("bin") || !prefix.cdUp())
        return QString();
    const QString entry = prefix.absoluteFilePath(QStringLiteral("share/applications/") + TFileAssociations::desktopId());
    return QFileInfo::exists(entry) ? entry : QString();
}

TFileAssociations::TFileAssociations(TSettingsStore &store, const TAssociationPaths &paths)
    : m_store(store)
    , m_paths(paths)
{
}

QString TFileAssociations::mimeTypeForExtension(const QString &extension)
{
    const QString stem = extensionStem(extension);
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + stem, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return kOwnTypePrefix + stem;
    return type.name();
}

bool TFileAssociations::isOwnType(const QString &mimeType) const
{
    return mimeType.startsWith(kOwnTypePrefix);
}

TAssociationChoice TFileAssociations::current() const
{
    TAssociationChoice c;
    const TMimeAppsList list(m_paths.mimeAppsList);
    for (const QString &ext : m_store.valueNames(kAssociations)) {
        if (ext.startsWith(u'.') && list.defaultFor(mimeTypeForExtension(ext)) == desktopId())
            c.extensions << ext;
    }
    QByteArray entry;
    if (byteio::readFile(m_paths.applicationsDir + u'/' + desktopId(), entry)) {
        for (const QByteArray &line : entry.split('\n'))
            if (line.startsWith("X-Quillora-IconChoice="))
                c.iconChoice = qBound(0, line.mid(22).trimmed().toInt(), 2);
    }
    c.contextMenu = QFile::exists(m_paths.applicationsDir + u'/' + openWithDesktopId());
    return c;
}

void TFileAssociations::writeDesktopEntry(int iconChoice, const QStringList &extensions) const
{
    QStringList types;
    for (const QString &ext : extensions)
        types << mimeTypeForExtension(ext);
    types.removeDuplicates();
    const int icon = qBound(0, iconChoice, 2);
    if (!m_paths.installedEntry.isEmpty()) {
        writeEntryOverInstalled(icon, types);
        return;
    }
    QString e;
    e += QStringLiteral("[Desktop Entry]\nType=Application\nName=Quillora\nGenericName=Word Processor\n");
    e += QStringLiteral("Comment=Quillora Document\n");
    e += QStringLiteral("Exec=") + quoteExecArgument(m_paths.programPath) + QStringLiteral(" %f\n");
    e += QStringLiteral("Icon=") + QLatin1String(kIcons[icon]) + u'\n';
    e += QStringLiteral("Terminal=false\nCategories=Office;WordProcessor;\n");
    if (!types.isEmpty())
        e += QStringLiteral("MimeType=") + types.join(u';') + QStringLiteral(";\n");
    e += QStringLiteral("X-Quillora-IconChoice=") + QString::number(icon) + u'\n';
    QDir().mkpath(m_paths.applicationsDir);
    byteio::writeFileAtomically(m_paths.applicationsDir + u'/' + desktopId(), e.toUtf8());
}

// Installed, the program's own entry names it for the desktop: the user's
// folder gets an entry of the same id only for what the installed one lacks
// (an icon of the user's choice, types beyond its own), made from the
// installed one, and loses it again when nothing is lacking.
void TFileAssociations::writeEntryOverInstalled(int icon, const QStringList &types) const
{
    QByteArray installed;
    byteio::readFile(m_paths.installedEntry, installed);
    QStringList lines = QString::fromUtf8(installed).split(u'\n');
    QStringList offered;
    for (const QString &line : std::as_const(lines))
        if (line.startsWith(QLatin1String("MimeType=")))
            offered = line.mid(9).split(u';', Qt::SkipEmptyParts);
    QStringList missing;
    for (const QString &type : types)
        if (!offered.contains(type))
            missing << type;
    const QString own = m_paths.applicationsDir + u'/' + desktopId();
    if (icon == 0 && missing.isEmpty()) {
        QByteArray shadow;
        if (byteio::readFile(own, shadow) && shadow.contains("X-Quillora-IconChoice="))
            QFile::remove(own);
        return;
    }
    QString e;
    for (QString line : std::as_const(lines)) {
        if (line.startsWith(QLatin1String("Icon=")) && icon != 0)
            line = QStringLiteral("Icon=") + QLatin1String(kIcons[icon]);
        else if (line.startsWith(QLatin1String("MimeType=")))
            line = QStringLiteral("MimeType=") + (offered + missing).join(u';') + u';';
        if (!line.isEmpty())
            e += line + u'\n';
    }
    e += QStringLiteral("X-Quillora-IconChoice=") + QString::number(icon) + u'\n';
    QDir().mkpath(m_paths.applicationsDir);
    byteio::writeFileAtomically(own, e.toUtf8());
}

void TFileAssociations::writeOwnMimeTypes(const QStringList &extensions) const
{
    QString xml;
    for (const QString &ext : extensions) {
        const QString type = mimeTypeForExtension(ext);
        if (!isOwnType(type))
            continue;
        const QString stem = extensionStem(ext);
        const QString comment = stem == QLatin1String("etf") ? QStringLiteral("Enhanced Text Format")
                                                             : stem.toUpper() + QStringLiteral(" document");
        xml += QStringLiteral("  <mime-type type=\"%1\">\n    <comment>%2</comment>\n    <glob pattern=\"*.%3\"/>\n"
                              "  </mime-type>\n")
                   .arg(type, comment, stem);
    }
    const QString file = m_paths.mimeDir + QStringLiteral("/packages/quillora.xml");
    if (xml.isEmpty()) {
        QFile::remove(file);
        return;
    }
    QDir().mkpath(m_paths.mimeDir + QStringLiteral("/packages"));
    xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n")
          + xml + QStringLiteral("</mime-info>\n");
    byteio::writeFileAtomically(file, xml.toUtf8());
}

bool TFileAssociations::apply(const TAssociationChoice &wanted, const TAssociationChoice &before)
{
    bool changed = wanted.iconChoice != before.iconChoice;
    TMimeAppsList list(m_paths.mimeAppsList);

    writeDesktopEntry(wanted.iconChoice, wanted.extensions);
    writeOwnMimeTypes(wanted.extensions);

    for (const QString &ext : before.extensions) {
        if (containsIgnoringCase(wanted.extensions, ext))
            continue;
        changed = true;
        const QString previous = m_store.readString(kAssociations, ext, QString());
        m_store.deleteValue(kAssociations, ext);
        const QString type = mimeTypeForExtension(ext);
        if (!previous.isEmpty())
            list.setDefault(type, previous);
        else
            list.removeDefault(type);
    }

    for (const QString &ext : wanted.extensions) {
        if (containsIgnoringCase(before.extensions, ext))
            continue;
        changed = true;
        const QString type = mimeTypeForExtension(ext);
        QString previous = list.defaultFor(type);
        if (previous == desktopId())
            previous = m_store.readString(kAssociations, ext, QString());
        list.setDefault(type, desktopId());
        m_store.writeString(kAssociations, ext, previous);
    }

    const QString openWith = m_paths.applicationsDir + u'/' + openWithDesktopId();
    if (wanted.contextMenu) {
        QString e = QStringLiteral("[Desktop Entry]\nType=Application\nName=Open with Quillora\nNoDisplay=true\n");
        e += QStringLiteral("Exec=") + quoteExecArgument(m_paths.programPath) + QStringLiteral(" %f\n");
        e += QStringLiteral("MimeType=application/octet-stream;text/plain;\n");
        QDir().mkpath(m_paths.applicationsDir);
        byteio::writeFileAtomically(openWith, e.toUtf8());
    } else {
        QFile::remove(openWith);
    }
    changed = changed || wanted.contextMenu != before.contextMenu;

    list.save();
    m_store.sync();
    if (changed)
        refreshShellIcons();
    return changed;
}

void TFileAssociations::refreshShellIcons() const
{
    // The desktop's caches of applications and MIME types are rebuilt so that
    // file managers see the new associations; both tools are optional.
    const QString desktopDb = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!desktopDb.isEmpty())
        QProcess::execute(desktopDb, {m_paths.applicationsDir});
    const QString mimeDb = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (!mimeDb.isEmpty() && QDir(m_paths.mimeDir + QStringLiteral("/packages")).exists())
        QProcess::execute(mimeDb, {m_paths.mimeDir});
}
