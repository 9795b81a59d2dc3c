#pragma once

#include <QDateTime>
#include <QDialog>

class QDateEdit;
class QListWidget;

// "Date and Time": the moment (now, or another day at the same time of day)
// written in each of the locale's formats; the chosen one is what to insert.
class TfrmTime : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTime(QWidget *parent = nullptr, const QDateTime &now = QDateTime::currentDateTime());

    QDateEdit *picker() const { return m_picker; }
    QListWidget *list() const { return m_list; }
    QString chosen() const;

private:
    void rebuild();

    QDateTime m_moment;
    QDateEdit *m_picker;
    QListWidget *m_list;
};
