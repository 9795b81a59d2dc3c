#pragma once

#include <QObject>

#include <functional>

class TDockableForm;
struct TSettings;

// Which highlighter a document has and the colours it puts into the text:
// the whole document when one is applied, the caret's line after typing.
class THighlighting : public QObject
{
    Q_OBJECT
public:
    THighlighting(TSettings &settings, QObject *parent = nullptr);

    // Gives the document the named definition from the highlighter folder and
    // colours it all; an empty name takes its highlighter away (the colours
    // stay). False when the definition could not be loaded.
    bool ApplyHighlighter(TDockableForm *document, const QString &definition);
    // After a file was read: the definition its extension maps to, or none.
    bool applyForFile(TDockableForm *document, const QString &path);
    // Typing colours the caret's line at once; other changes do not.
    void RecolourCaretLine(TDockableForm *document);
    // The "*.syn" files of a folder.
    static QStringList ListDefinitions(const QString &folder);
    // The choice of the Select Highlighter dialog: applies it (reloading even
    // an unchanged one) and, when asked, maps the document's extension to it.
    void selectHighlighter(TDockableForm *document, const QString &chosen, bool associate);
    // Shows the dialog for the document.
    void SelectHighlighterCommand(TDockableForm *document, QWidget *parent);

    // The "Language" property of the document's highlighter, or empty.
    static QString languageOf(const TDockableForm *document);

    std::function<void(const QString &message)> report;

signals:
    // A text for the hint panel while the whole document is coloured, and an
    // empty one when that is over.
    void busy(const QString &text);
    // The language of the document just coloured (empty: none).
    void languageChanged(const QString &language);

private:
    TSettings &m_settings;
};
