#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class TRichEditPro;

// Paste Special: the forms the clipboard's content can be pasted in, each
// with what it gives; OK pastes the chosen one into the editor.
class TPasteSpecialDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TPasteSpecialDialog(TRichEditPro *editor, QWidget *parent = nullptr);

    QStringList formats() const;
    QString chosenFormat() const;
    void choose(const QString &format);

    // What a form gives, as the dialog explains it.
    static QString description(const QString &format);

    void accept() override;

private:
    TRichEditPro *m_editor;
    QListWidget *m_list;
    QLabel *m_result;
};
