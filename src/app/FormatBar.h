#pragma once

#include "editor/FormatVocabulary.h"

#include <QColor>
#include <QObject>

#include <functional>

class QComboBox;
class QMenu;
class TActionList;
class TDocumentSet;
class TDockableForm;
struct TSettings;
struct TParaAttributes;
class QTextCharFormat;

// The format bar and the Format commands behind it: font name and size,
// Bold, Italic, Underline, Strikeout, font and mark colours, alignment,
// bullets and numbering, line spacing, indent steps, sub- and superscript.
// While the bar is filled from a document (that document's
// updatingControls()) nothing is written back into its text.
class TFormatBar : public QObject
{
    Q_OBJECT
public:
    TFormatBar(QWidget *window, TActionList *actions, TDocumentSet *documents, TSettings &settings);

    QComboBox *fontNameBox() const { return m_fontName; }
    QComboBox *fontSizeBox() const { return m_fontSize; }
    // Drop-downs of the bar's buttons, by command name.
    QMenu *dropDownFor(const QString &command) const;

    // The bar from the text under the caret.
    void refresh(TDockableForm *document);

    void setStyleFlag(int flag, bool on);
    void setAlignment(TParaAlignment alignment);
    void setNumbering(TNumberingStyle numbering);
    void setFontName(const QString &name);
    bool setFontSizeText(const QString &text);
    void setTextColor(const QColor &color);   // invalid: automatic
    void setMarkColor(const QColor &color);   // invalid: none
    void stepIndent(bool increase);
    // The size box's list for a font: the usual sizes of a scalable font,
    // else the sizes the font has.
    static QList<int> sizesFor(const QString &family);
    // The font names: the most recently used first, then all of them.
    void fillFontNames();
    // A font chosen by the user goes first among the recently used.
    void rememberFont(const QString &name);

signals:
    void formattingChanged();
    // "More Styles..." of the numbering menus.
    void numberingStylesRequested();

private:
    TDockableForm *active() const;
    // The selection's (or the caret word's) characters, or the paragraphs it
    // touches; false while the bar is being refreshed from the text.
    bool changeCharacters(const QTextCharFormat &format);
    bool changeParagraphs(const std::function<void(TParaAttributes &)> &change);
    QMenu *colorMenu(bool mark);

    QWidget *m_window;
    TActionList *m_actions;
    TDocumentSet *m_documents;
    TSettings &m_settings;
    QComboBox *m_fontName;
    QComboBox *m_fontSize;
    QMenu *m_fontColors, *m_markColors, *m_spacing, *m_numbering, *m_underline;
    QColor m_textColor, m_markColor;
};
