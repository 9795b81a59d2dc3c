#pragma once

#include <QDialog>

struct TPrintSettings;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTreeWidget;

// The "Page" dialog: header and footer texts and fonts, the formats of the
// date, time and page number macros, and the border lines.
class TfrmPageOptions : public QDialog
{
    Q_OBJECT
public:
    TfrmPageOptions(TPrintSettings &settings, QWidget *parent = nullptr);

    // Writes the dialog into the settings (after OK); returns true.
    bool apply();

    QTreeWidget *lvLocations;
    QComboBox *cbFormat;
    QLabel *lblHeaderSample, *lblFooterSample;
    QCheckBox *chkSuppressHeader, *chkSuppressFooter;
    QComboBox *cbDate, *cbTime, *cbPageNumbers;
    QSpinBox *edStartNumber;
    QCheckBox *chkLeft, *chkRight, *chkTop, *chkBottom;
    QLabel *imgBorders;

    // The date and time codes offered, in list order.
    static const QStringList &dateCodes();
    static const QStringList &timeCodes();

private:
    void drawBorders();
    void pickFont(QLabel *sample);

    TPrintSettings &m_settings;
};
