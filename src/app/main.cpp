#include "documents/Conversion.h"
#include "documents/ConvertCommand.h"
#include "FrmLogo.h"
#include "common/InstanceChannel.h"
#include "common/SplashShape.h"
#include "MainForm.h"
#include "common/Version.h"
#include "settings/DataFolders.h"
#include "settings/RunFolder.h"
#include "tools/PreviewView.h"

#include <QApplication>
#include <QIcon>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// For the start-up benchmark: ends the program once the main window has been
// painted for the first time.
class FirstPaintProbe : public QObject
{
public:
    explicit FirstPaintProbe(QWidget *window)
        : m_window(window)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == m_window) {
            qApp->removeEventFilter(this);
            // The paint in progress reaches the screen before the loop runs this.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    QWidget *m_window;
};

// Windowless work keeps stderr for the program's own messages: Qt's notice
// about a missing runtime folder is no concern of a conversion.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    qt_message_output(type, context, message);
}

// What copies that ended without cleaning up (killed, or the power lost)
// left in the private temporary folder: their conversions' files and
// LibreOffice profiles, with any LibreOffice still working in them. The
// folders of copies that still run are left alone.
void removeLeftovers()
{
    TRunFolder::removeAbandoned(datafolders::privateTempFolder(), converters::TConversion::stopRunsIn);
}

} // namespace

int main(int argc, char *argv[])
{
    // A write past the file-size limit then fails with its reason, which
    // the program reports, instead of ending the program unannounced.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    if (convert::isCommandLineJob(args)) {
        // Windowless work needs no display: documents are laid out offscreen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quietHandler);
        QGuiApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral(QUILLORA_NAME));
        removeLeftovers();
        QTextStream out(stdout);
        QTextStream err(stderr);
        return convert::run(args, out, err);
    }

    TPreviewView::prepareEngine();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(QUILLORA_NAME));
    QApplication::setOrganizationName(QStringLiteral("Velloran"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLORA_VERSION));
    // The desktop matches the windows to the installed entry by this name;
    // the theme's icon wins where one is installed, the built-in one serves
    // when the program runs from its build folder.
    QGuiApplication::setDesktopFileName(QStringLiteral("quillora"));
    QIcon builtIn;
    for (int size : {16, 32, 48, 64, 128, 256})
        builtIn.addFile(QStringLiteral(":/programicon/quillora-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quillora"), builtIn));

    // A copy already running takes the command line; this one shows nothing.
    const QString instanceFolder = instance::defaultFolder();
    const QString running = instance::findRunningCopy(instanceFolder, instance::kInitialToken);
    if (!running.isEmpty()) {
        QString error;
        const QString name = instance::absoluteName(instance::commandLineText(args), QDir::currentPath());
        if (instance::handOver(running, name, &error))
            return 0;
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    removeLeftovers();

    QGuiApplication::setApplicationDisplayName(QStringLiteral(QUILLORA_NAME));
    // The splash is decided before the settings are loaded, straight from the store.
    std::unique_ptr<TfrmLogo> logo;
    {
        const TSettingsStore store;
        const QString key = QStringLiteral("Options"), name = QStringLiteral("ShowSplash");
        if (splash::wanted(store.contains(key, name), store.readString(key, name, QString()))) {
            logo = std::make_unique<TfrmLogo>();
            logo->show();
            logo->repaint();
            QCoreApplication::processEvents();
        }
    }
    TMainForm form;
    logo.reset(); // gone once the main window exists, before it is shown
    form.listenForCopies(instanceFolder);
    std::unique_ptr<FirstPaintProbe> probe;
    if (qEnvironmentVariableIsSet("QUILLORA_STARTUP_PROBE")) {
        probe = std::make_unique<FirstPaintProbe>(&form);
        app.installEventFilter(probe.get());
    }
    // The command line's file, as one name even when it came in pieces.
    if (!args.isEmpty())
        form.openWhenStarted(instance::commandLineText(args));
    form.show();
    return app.exec();
}
