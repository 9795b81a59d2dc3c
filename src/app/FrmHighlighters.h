#pragma once

#include <QDialog>

class QCheckBox;
class QListWidget;

// "Select Highlighter": the definitions in the highlighter folder, "(None)"
// first, and whether the choice goes with the document's extension.
class TfrmHighlighters : public QDialog
{
    Q_OBJECT
public:
    TfrmHighlighters(const QStringList &definitions, const QString &current, const QString &extension,
                     QWidget *parent = nullptr);

    // The chosen definition, empty for "(None)".
    QString chosen() const;
    bool associate() const;
    QListWidget *list() const { return m_list; }
    QCheckBox *associateBox() const { return m_associate; }

private:
    QListWidget *m_list;
    QCheckBox *m_associate;
};
