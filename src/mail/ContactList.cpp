/*
 * Reads and writes the address book as an XML document whose top-level elements each carry an
 * address and a description attribute. load fills the public contacts list and remembers whether
 * the file was only partly understood. save uses that flag to copy the damaged file aside before
 * replacing it with what toBytes builds from the list. The flag and error text stay set until the
 * next load, so a save after a damaged load keeps the old bytes.
 */
#include "ContactList.h"

#include "common/ByteIO.h"
#include "common/XmlFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString TContactList::fileIn(const QString &contactsFolder)
{
    QString folder = contactsFolder;
    // An empty folder gives the bare file name, resolved against the current directory; "a/b" and
    // "a/b/" both give "a/b/Contacts.xml".
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("Contacts.xml");
}

bool TContactList::load(const QString &path)
{
    // Reset first, so a missing or damaged file leaves no contacts, error or flag from an earlier
    // load.
    contacts.clear();
    m_error.clear();
    m_damaged = false;
    if (!QFileInfo::exists(path))
        return true;
    TXmlDocument document;
    const bool whole = document.load(path);
    const TXmlElement &root = document.root();
    // Elements are taken even when the load failed, which is how the contacts before the damage
    // survive.
    for (int i = 0; i < root.childCount(); ++i) {
        const TXmlElement *element = root.child(i);
        contacts << TContact{element->attribute(QStringLiteral("address")),
                             element->attribute(QStringLiteral("description"))};
    }
    if (whole)
        return true;
    m_damaged = true;
    m_error = document.errorString();
    return false;
}

QByteArray TContactList::toBytes() const
{
    TXmlDocument document;
    for (const TContact &contact : contacts) {
        TXmlElement *element = document.addTopLevel(QStringLiteral("contact"));
        element->appendAttribute(QStringLiteral("address"), contact.address);
        element->appendAttribute(QStringLiteral("description"), contact.description);
    }
    return document.toBytes();
}

bool TContactList::save(const QString &path, QString *error) const
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    if (m_damaged && QFileInfo::exists(path)) {
        QByteArray old;
        const QString aside = path + QStringLiteral(".damaged");
        if (!byteio::readFile(path, old, error) || !byteio::writeFileAtomically(aside, old, error))
            return false;
    }
    return byteio::writeFileAtomically(path, toBytes(), error);
}
