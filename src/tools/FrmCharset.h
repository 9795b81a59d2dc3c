#pragma once

#include <QFont>
#include <QWidget>

#include <functional>

class QLabel;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TToolDockButtons;
class QTreeWidget;
class TRichEditPro;
class TUnicodePage;

// The Character Map tool: the codes 32 to 255 of a font in a grid, the
// special typographic symbols in a list, every character of the font by
// Unicode block or by name, and the side bar that inserts or copies the
// chosen one as a character or as its HTML form.
class TfrmCharset : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmCharset(QWidget *parent = nullptr);

    // The editor of the active document, where Insert goes.
    std::function<TRichEditPro *()> activeEditor;
    // The platform's font chooser (replaceable for tests): the face chosen, or
    // an empty name on Cancel.
    std::function<QString(const QFont &current)> chooseFont;
    // The Dock button (disabled when the tool may not dock).
    void setDockHandler(std::function<void()> dock, bool enabled);
    void setDocked(bool docked);

    // The grid's font (the font at the caret when the window opens).
    void setGridFont(const QString &family);
    QString gridFont() const { return m_font.family(); }
    // The caption: "Character Map - " and the grid font's name.
    QString caption() const;

    // The selected code (a nonbreaking hyphen as its stand-in); false when
    // nothing is selected.
    bool selectedCode(int &code) const;
    // What Insert and Copy use: the character or, with HTML on, its HTML form.
    bool selectedText(QString &text, bool forClipboard) const;
    void insert();
    void copy();

    QTableWidget *grid() const { return m_grid; }
    QTreeWidget *list() const { return m_list; }
    TUnicodePage *unicodePage() const { return m_unicode; }
    QTabWidget *pages() const { return m_pages; }
    QLabel *magnifier() const { return m_magnifier; }
    QToolButton *htmlButton() const { return m_btnHtml; }

signals:
    void closeRequested();
    void captionChanged(const QString &caption);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitGrid();
    void showMagnifier(const QPoint &viewportPoint);

    QFont m_font;
    QTabWidget *m_pages;
    QTableWidget *m_grid;
    QTreeWidget *m_list;
    TUnicodePage *m_unicode;
    QLabel *m_magnifier;
    QToolButton *m_btnInsert, *m_btnFont, *m_btnCopy, *m_btnHtml;
    TToolDockButtons *m_dockButtons;
};
