#pragma once

#include <QDialog>

class QLabel;

// The small window that tells how far a print job is.
class TRichPrntProgDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TRichPrntProgDlg(QWidget *owner);

    void show(const QString &status, const QString &title, int page);

    QLabel *lblStatus, *lblTitle, *lblPageNumDesc, *lblPageNumber;
};
