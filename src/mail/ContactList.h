#pragma once

#include <QList>
#include <QString>

// One entry of the address book.
struct TContact
{
    QString address;
    QString description;
    bool operator==(const TContact &) const = default;
};

// The address book's file, "Contacts.xml" in the contacts folder: one
// `contact` element per contact, nothing around them. Reading takes every
// top-level element, whatever its name, as a contact.
class TContactList
{
public:
    static QString fileIn(const QString &contactsFolder);

    // No file is an empty list and no error. A file that cannot be read, or
    // is damaged part way, gives false with the reason; the contacts before
    // the damage are kept.
    bool load(const QString &path);
    QString errorString() const { return m_error; }

    // Creates the folder when it is missing and writes the whole list, the
    // new file complete before it replaces the old one. A file that was read
    // damaged is first kept beside it as "Contacts.xml.damaged", so what the
    // reader could not understand is never lost.
    bool save(const QString &path, QString *error = nullptr) const;

    QByteArray toBytes() const;

    QList<TContact> contacts;

private:
    QString m_error;
    bool m_damaged = false;
};
