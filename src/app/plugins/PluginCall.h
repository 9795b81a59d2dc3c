#pragma once

#include <QByteArray>
#include <QString>

class QWidget;
class TPluginHost;

// One call into a plug-in as the user meets it: the busy cursor while it
// runs; after a few seconds without an answer the offer to stop it, asked
// again every few seconds, and closed by itself when the answer comes;
// "The plug-in "%s" stopped working." when it crashed or was stopped. The
// documents are never touched here: the caller changes them only after a
// call that came back.
namespace plugincall {

// How long a call runs before the stop offer.
constexpr int kStopOfferMs = 5000;

// op and its arguments as TPluginHost::request takes them. True when the
// plug-in answered; false when it crashed or was stopped, after the
// message; the host is then ended.
bool run(QWidget *parent, TPluginHost &host, const QString &name, char op, qint64 number = 0,
         const QByteArray &text = {});

} // namespace plugincall
