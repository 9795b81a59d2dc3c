#include "PluginCall.h"

#include "common/Messages.h"
#include "common/Version.h"
#include "plugins/PluginHost.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace plugincall {

namespace {

// Asks whether to stop the call; the question goes away by itself when the
// plug-in answers meanwhile. Returns the state the call is in afterwards.
TPluginHost::Wait offerStop(QWidget *parent, TPluginHost &host, const QString &name, int seconds)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral(QUILLORA_NAME),
                    msg::pluginNotReturning().arg(name).arg(seconds), QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("PluginStopQuestion"));
    box.setDefaultButton(QMessageBox::No);
    // Nothing else of the program is to be used while the call runs.
    box.setWindowModality(Qt::ApplicationModal);
    TPluginHost::Wait state = TPluginHost::Wait::Pending;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, &box, [&] {
        state = host.waitForReply(0);
        if (state != TPluginHost::Wait::Pending)
            box.done(QMessageBox::No);
    });
    poll.start();
    const int answer = box.exec();
    poll.stop();
    if (state == TPluginHost::Wait::Pending && answer == QMessageBox::Yes) {
        host.stop();
        return TPluginHost::Wait::Died;
    }
    return state;
}

} // namespace

bool run(QWidget *parent, TPluginHost &host, const QString &name, char op, qint64 number, const QByteArray &text)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TPluginHost::Wait state = host.request(op, number, text) ? TPluginHost::Wait::Pending : TPluginHost::Wait::Died;
    int waited = 0;
    while (state == TPluginHost::Wait::Pending) {
        state = host.waitForReply(kStopOfferMs);
        waited += kStopOfferMs;
        if (state == TPluginHost::Wait::Pending) {
            // The question shows the ordinary pointer.
            QApplication::restoreOverrideCursor();
            state = offerStop(parent, host, name, waited / 1000);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    QApplication::restoreOverrideCursor();
    if (state == TPluginHost::Wait::Replied)
        return true;
    host.stop();
    QMessageBox::critical(parent, QStringLiteral(QUILLORA_NAME), msg::pluginStopped().arg(name));
    return false;
}

} // namespace plugincall
