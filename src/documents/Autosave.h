#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Copies of modified documents kept while the program runs: "Autosave[k].tmp"
// in the program's private temporary folder, k = 1, 2, ... for the modified
// documents in order. A file holds the document's path, CR LF, then its RTF.
// A document with a passphrase is never written in the clear: after the path
// comes its Enhanced Text Format image sealed with that passphrase.
namespace autosave {

struct Copy
{
    QString path;
    QByteArray rtf;
    QByteArray passphrase; // empty: written in the clear
};

QString fileName(const QString &folder, int number);

// Writes the copies as numbers 1..n, leaving higher numbers alone. False
// with a message at the first file that cannot be written.
bool write(const QString &folder, const QList<Copy> &copies, QString *error);

// The run of existing files from 1 up to the first missing number.
int countRun(const QString &folder);

struct Recovered
{
    bool ok = false;
    bool sealed = false;
    QString path;
    QByteArray rtf;
    QByteArray passphrase; // the one that opened a sealed copy
    QString message;       // why a sealed copy was not opened
};
// Reads copy `number`; a sealed copy asks for its passphrase.
Recovered read(const QString &folder, int number, const std::function<QByteArray()> &passphrase);

// Overwrites and deletes the run from 1 up to the first gap.
void removeRun(const QString &folder);

} // namespace autosave
