#pragma once

#include "TextSearch.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TRichEditPro;

// The find dialog, and with `replace` the replace dialog, of an editor. Not
// modal: it stays open while the user edits. Each search works through the
// editor's search series.
class TFindDialog : public QDialog
{
    Q_OBJECT
public:
    TFindDialog(TRichEditPro *editor, bool replace, QWidget *parent = nullptr);

    QString findText() const;
    void setFindText(const QString &text);
    void setReplaceText(const QString &text);
    TFindOptions options() const;
    void setOptions(const TFindOptions &options);
    bool isReplace() const { return m_replace; }

    // The buttons' work, callable by the program (Find Next of the menu);
    // the buttons add the messages: "Cannot find" and the count of Replace All.
    bool findNext();
    bool replaceOne();
    int replaceAll();

    // Moves the dialog off a match it covers: its bottom 20 pixels above the
    // match when there is room above, else its top 40 pixels below the
    // match's start when it still fits on the screen. Global coordinates.
    void moveOff(const QRect &match, const QRect &screen);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void moveOffSelection();
    // "Cannot find" with the searched text, as a warning.
    void notFound();

    TRichEditPro *m_editor;
    bool m_replace;
    QLineEdit *m_find;
    QLineEdit *m_with = nullptr;
    QCheckBox *m_case;
    QCheckBox *m_word;
    QRadioButton *m_up = nullptr;
    QRadioButton *m_down = nullptr;
};
