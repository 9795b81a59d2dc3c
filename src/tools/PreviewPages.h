#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>

#ifdef QUILLORA_HAVE_WEBENGINE
#include <QWebEngineUrlSchemeHandler>

// Pages the preview shows from memory (the text of a document that has a
// passphrase never goes to disk), served to the web engine under an address
// of their own. A page of any size can be shown this way; a page handed
// over whole as a data address stops at two megabytes.
class TPreviewPages : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    // Before the application object exists.
    static void registerScheme();
    // The one set of pages of the web engine's default profile.
    static TPreviewPages *instance();

    // Puts a page at `key`; relative links resolve in the folder of `base`
    // (the page's own <base> wins where it has one). Returns its address.
    QUrl setPage(const QString &key, const QString &html, const QUrl &base);
    void removePage(const QString &key);
    static bool isPageAddress(const QUrl &url);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    QHash<QString, QByteArray> m_pages;
};
#endif
