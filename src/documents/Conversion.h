#pragma once

#include "Converters.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QProcess;
class QTemporaryDir;
class QTimer;

namespace converters {

// One LibreOffice conversion. LibreOffice runs as a process group of its own
// while the caller's event loop goes on; finished() reports the end. Its
// files (a copy of the input, the RTF handed over, LibreOffice's output and
// profile) live in this copy's private run folder, readable by the user alone,
// and the conversion's folder is removed when the run ends, however it ends.
class TConversion : public QObject
{
    Q_OBJECT
public:
    enum class Direction { Import, Export };
    enum class Status { Waiting, Running, Done, Failed, Cancelled };

    // Import reads `path` through the converter into imported(); Export
    // writes `rtf` through it into `path`, complete, then in place of the
    // old file.
    TConversion(Direction direction, const QString &path, const QString &converterName, const QByteArray &rtf = {},
                QObject *parent = nullptr);
    // Stops a run still going.
    ~TConversion() override;

    // finished() follows, also when nothing could be started.
    void start();
    // Stops LibreOffice with everything it started and removes its files;
    // nothing is written to `path`. finished() follows at once.
    void cancel();
    // For windowless work: starts if need be and blocks until the end.
    void waitForFinished();

    Direction direction() const { return m_direction; }
    Status status() const { return m_status; }
    bool isFinished() const { return m_status != Status::Waiting && m_status != Status::Running; }
    QString path() const { return m_path; }
    QString converterName() const { return m_converter; }
    const Imported &imported() const { return m_imported; }

    // Ends the LibreOffice processes that still work with a profile inside
    // the folder: those a killed copy left behind, before its folder goes.
    static void stopRunsIn(const QString &folder);

signals:
    void finished();

private:
    void fail();
    void processEnded();
    void finish(Status status);
    void stopProcess();

    Direction m_direction;
    QString m_path;
    QString m_converter;
    QByteArray m_rtf;
    Status m_status = Status::Waiting;
    Imported m_imported;
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_output;
    QProcess *m_process = nullptr;
    QTimer *m_timer = nullptr;
};

} // namespace converters
