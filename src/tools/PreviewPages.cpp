/*
 * Serves in-memory HTML pages to Qt WebEngine under a scheme of its own. setPage stores a page's
 * UTF-8 bytes under a key and returns an address whose path is that key. When the engine loads
 * that address, requestStarted looks the key up and replies with the bytes, or fails with
 * UrlNotFound once removePage has dropped the key. The scheme must be registered before the
 * application object exists, and instance installs the handler on the default profile.
 */
#include "PreviewPages.h"

#ifdef QUILLORA_HAVE_WEBENGINE
#include <QBuffer>
#include <QRegularExpression>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace {

constexpr char kScheme[] = "quillora-page";

} // namespace

void TPreviewPages::registerScheme()
{
    QWebEngineUrlScheme scheme(kScheme);
    // With path syntax the key is the whole path: key "7f3a" gives "quillora-page:/7f3a".
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Like a file: its pictures and links beside the document may load.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

TPreviewPages *TPreviewPages::instance()
{
    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    // An installed handler for the scheme is reused, so every view shares one page table; the
    // profile becomes the parent of a new handler.
    if (auto *pages = qobject_cast<TPreviewPages *>(
            const_cast<QWebEngineUrlSchemeHandler *>(profile->urlSchemeHandler(kScheme))))
        return pages;
    auto *pages = new TPreviewPages(profile);
    profile->installUrlSchemeHandler(kScheme, pages);
    return pages;
}

QUrl TPreviewPages::setPage(const QString &key, const QString &html, const QUrl &base)
{
    // The page's bytes say how they are written, and where relative links go.
    QString head = QStringLiteral("<meta charset=\"utf-8\">");
    // The pattern "<base[\s>]" matches "<base " or "<base>" but not tags such as "<basefont", so
    // only a real base element keeps its own address.
    static const QRegularExpression ownBase(QStringLiteral("<base[\\s>]"), QRegularExpression::CaseInsensitiveOption);
    if (!html.contains(ownBase))
        head += QStringLiteral("<base href=\"%1\">").arg(base.toString(QUrl::FullyEncoded).toHtmlEscaped());
    // A later call with the same key replaces the earlier page.
    m_pages.insert(key, (head + html).toUtf8());
    QUrl url;
    url.setScheme(QLatin1String(kScheme));
    url.setPath(QLatin1Char('/') + key);
    return url;
}

void TPreviewPages::removePage(const QString &key)
{
    m_pages.remove(key);
}

bool TPreviewPages::isPageAddress(const QUrl &url)
{
    return url.scheme() == QLatin1String(kScheme);
}

void TPreviewPages::requestStarted(QWebEngineUrlRequestJob *job)
{
    // mid(1) drops the leading "/" that setPage put before the key.
    const auto it = m_pages.constFind(job->requestUrl().path().mid(1));
    if (it == m_pages.cend()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // Parented to the job, the buffer is freed along with it.
    auto *buffer = new QBuffer(job);
    buffer->setData(it.value());
    job->reply(QByteArrayLiteral("text/html"), buffer);
}
#endif
