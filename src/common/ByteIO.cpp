/*
 * File and device I/O helpers: loops that move exactly n bytes through a QIODevice, a whole-file
 * read, and three ways of writing a file that differ in how they replace the old file and in
 * permissions. The two atomic writers share one helper built on QSaveFile and writeAll. The
 * private non-atomic writer uses a QFile that it creates itself.
 */
#include "ByteIO.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>

namespace byteio {

bool readExactly(QIODevice &dev, char *data, qint64 n)
{
    qint64 done = 0;
    while (done < n) {
        // A return of zero marks the end of the device and a negative one an error. Both stop the
        // loop with false, so a short read never passes as complete, although the bytes already
        // read remain in data.
        const qint64 got = dev.read(data + done, n - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

bool writeAll(QIODevice &dev, const char *data, qint64 n)
{
    qint64 done = 0;
    while (done < n) {
        const qint64 put = dev.write(data + done, n - done);
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

bool readFile(const QString &path, QByteArray &out, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    out = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

namespace {

bool writeAtomically(const QString &path, const QByteArray &data, QString *error, bool ownerOnly)
{
    QSaveFile f(path);
    // The new file takes the old one's mode otherwise; narrowed before any
    // content reaches it.
    const bool opened = f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
                        && (!ownerOnly || f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    if (!opened || !writeAll(f, data.constData(), data.size()) || !f.commit()) {
        if (error)
            *error = f.errorString();
        // cancelWriting discards the temporary file, so the target is never replaced.
        f.cancelWriting();
        return false;
    }
    return true;
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error)
{
    return writeAtomically(path, data, error, false);
}

bool writePrivateFileAtomically(const QString &path, const QByteArray &data, QString *error)
{
    return writeAtomically(path, data, error, true);
}

bool writePrivateFile(const QString &path, const QByteArray &data, QString *error)
{
    QFile f(path);
    // Created with its final permissions: there is no moment at which the
    // umask's wider mode lets another user open it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // On failure the partly written file is closed and removed, so no truncated private copy
    // remains.
    if (!writeAll(f, data.constData(), data.size()) || !f.flush()) {
        if (error)
            *error = f.errorString();
        f.close();
        f.remove();
        return false;
    }
    return true;
}

} // namespace byteio
