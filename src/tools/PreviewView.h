#pragma once

#include <QUrl>
#include <QWidget>

#ifdef QUILLORA_HAVE_WEBENGINE
class QWebEngineView;
#else
class QTextBrowser;
#endif

// The web view of the browser preview: Qt WebEngine, or in a build without
// it a plain text browser that shows the page's HTML. Navigation errors are
// the view's own business: the preview never reports them.
class TPreviewView : public QWidget
{
    Q_OBJECT
public:
    explicit TPreviewView(QWidget *parent = nullptr);
    ~TPreviewView() override;

    // Before the application object exists. The engine's sandbox is only
    // switched off for root, where it cannot start otherwise.
    static void prepareEngine();
    static bool hasWebEngine();

    void navigate(const QUrl &url);
    // A page from memory; relative links resolve against `base`.
    void setHtml(const QString &html, const QUrl &base);
    void back();
    void forward();
    void stop();
    void reload();
    QUrl url() const;

#ifdef QUILLORA_HAVE_WEBENGINE
    QWebEngineView *webView() const { return m_view; }
#else
    QTextBrowser *textBrowser() const { return m_view; }
#endif

signals:
    // A navigation completed (or failed) at this address.
    void navigated(const QUrl &url);
    void statusTextChanged(const QString &text);

private:
    QString pageKey() const;

#ifdef QUILLORA_HAVE_WEBENGINE
    QWebEngineView *m_view;
#else
    QTextBrowser *m_view;
#endif
    QUrl m_base; // of a page from memory
};
