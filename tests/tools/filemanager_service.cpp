// A stand-in for the desktop's file manager on a private session bus: it
// takes the name org.freedesktop.FileManager1, answers ShowItemProperties
// and writes each call's URIs, one line a call, into the file named first.
//   filemanager_service CALLS_FILE
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QStringList>

#include <cstdio>

class TFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    explicit TFileManager(const QString &calls)
        : m_calls(calls)
    {
    }

public Q_SLOTS:
    Q_SCRIPTABLE void ShowItemProperties(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId);
        QFile f(m_calls);
        if (f.open(QIODevice::Append))
            f.write(uris.join(QLatin1Char(' ')).toUtf8() + '\n');
    }

private:
    QString m_calls;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QDBusConnection bus = QDBusConnection::sessionBus();
    TFileManager manager(QString::fromLocal8Bit(argv[1]));
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                            QDBusConnection::ExportScriptableSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.FileManager1")))
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

#include "filemanager_service.moc"
