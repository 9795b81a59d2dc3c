#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The file encryption tool's core: a sealed file is an envelope whose payload
// is the bzip2 stream of the whole input without its "BZh9" magic, with no
// mode byte, header or name.
namespace sealedfile {

// Percent done, 0 to 100.
using Progress = std::function<void(int percent)>;

struct Result
{
    enum Status { Ok, InputNotFound, CannotSave, WrongPassphrase, DecompressFailed };
    Status status = Ok;
    QString message; // the program's message for every outcome, success included
    bool ok() const { return status == Ok; }
};

// Both write the output completely before it replaces anything, and leave no
// output at all when they fail.
Result encryptFile(const QString &input, const QString &output, const QByteArray &passphrase,
                   const Progress &progress = {});
Result decryptFile(const QString &input, const QString &output, const QByteArray &passphrase,
                   const Progress &progress = {});

} // namespace sealedfile
