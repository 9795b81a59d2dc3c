/*
 * Wraps a QWebEngineView or, in a build without WebEngine, a QTextBrowser behind one set of
 * navigation calls, and turns each back end's signals into navigated and statusTextChanged. Pages
 * from memory go through TPreviewPages under a key made from this object's address. m_base
 * remembers the base of such a page, so url reports that base rather than the internal address.
 * navigate clears m_base, so an address loaded afterwards is reported as itself.
 */
#include "PreviewView.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <unistd.h>

#ifdef QUILLORA_HAVE_WEBENGINE
#include "PreviewPages.h"

#include <QWebEnginePage>
#include <QWebEngineView>
#else
#include <QFileInfo>
#include <QTextBrowser>
#endif

TPreviewView::TPreviewView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
#ifdef QUILLORA_HAVE_WEBENGINE
    m_view = new QWebEngineView(this);
    // loadFinished fires on success and on failure alike, so navigated follows every finished
    // load.
    connect(m_view, &QWebEngineView::loadFinished, this, [this] { emit navigated(url()); });
    connect(m_view, &QWebEngineView::loadStarted, this, [this] { emit statusTextChanged(QStringLiteral("Loading...")); });
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        emit statusTextChanged(ok ? QStringLiteral("Done") : QStringLiteral("Cannot open the page"));
    });
    // An empty link means the pointer has left it, and the status returns to "Done".
    connect(m_view->page(), &QWebEnginePage::linkHovered, this, [this](const QString &link) {
        emit statusTextChanged(link.isEmpty() ? QStringLiteral("Done") : link);
    });
#else
    m_view = new QTextBrowser(this);
    // Links are followed by the browser itself; none are handed to the desktop's default handler.
    m_view->setOpenLinks(true);
    m_view->setOpenExternalLinks(false);
    connect(m_view, &QTextBrowser::sourceChanged, this, [this] {
        emit navigated(url());
        emit statusTextChanged(QStringLiteral("Done"));
    });
    connect(m_view, qOverload<const QUrl &>(&QTextBrowser::highlighted), this,
            [this](const QUrl &link) { emit statusTextChanged(link.isEmpty() ? QStringLiteral("Done") : link.toString()); });
#endif
    layout->addWidget(m_view);
    // Focus given to this widget passes to the inner view.
    setFocusProxy(m_view);
}

TPreviewView::~TPreviewView()
{
#ifdef QUILLORA_HAVE_WEBENGINE
    // The text of a page from memory goes with its window.
    TPreviewPages::instance()->removePage(pageKey());
#endif
}

QString TPreviewView::pageKey() const
{
    // The object's address in hex, for example "55d0c3a1b2f0", differs between live views, so each
    // view has its own page in the shared table.
    return QString::number(quintptr(this), 16);
}

void TPreviewView::prepareEngine()
{
#ifdef QUILLORA_HAVE_WEBENGINE
    // The engine's renderer processes need a sandbox that root cannot have;
    // every other user keeps it.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // WebEngine needs shared OpenGL contexts, and this attribute must be set before the
    // application object is made.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TPreviewPages::registerScheme();
#endif
}

bool TPreviewView::hasWebEngine()
{
#ifdef QUILLORA_HAVE_WEBENGINE
    return true;
#else
    return false;
#endif
}

void TPreviewView::navigate(const QUrl &url)
{
    m_base.clear();
#ifdef QUILLORA_HAVE_WEBENGINE
    m_view->load(url);
#else
    m_view->setSource(url);
#endif
}

void TPreviewView::setHtml(const QString &html, const QUrl &base)
{
    m_base = base;
#ifdef QUILLORA_HAVE_WEBENGINE
    m_view->load(TPreviewPages::instance()->setPage(pageKey(), html, base));
#else
    // Relative pictures and links are looked up in the folder of the base file.
    m_view->setSearchPaths({QFileInfo(base.toLocalFile()).absolutePath()});
    m_view->setHtml(html);
    // navigated is sent here directly and reports url(), which falls back to m_base.
    emit navigated(url());
#endif
}

void TPreviewView::back()
{
#ifdef QUILLORA_HAVE_WEBENGINE
    m_view->back();
#else
    m_view->backward();
#endif
}

void TPreviewView::forward()
{
    m_view->forward();
}

void TPreviewView::stop()
{
#ifdef QUILLORA_HAVE_WEBENGINE
    // Without WebEngine there is no load to stop, so this call does nothing.
    m_view->stop();
#endif
}

void TPreviewView::reload()
{
    m_view->reload();
}

QUrl TPreviewView::url() const
{
#ifdef QUILLORA_HAVE_WEBENGINE
    const QUrl shown = m_view->url();
    // A page from memory has an address of its own; it stands at its base.
    return TPreviewPages::isPageAddress(shown) && m_base.isValid() ? m_base : shown;
#else
    // When the browser has no valid source, the base is reported instead.
    return m_view->source().isValid() ? m_view->source() : m_base;
#endif
}
