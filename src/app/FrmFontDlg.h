#pragma once

#include "editor/FontAttributes.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;

// "Font": every character attribute of the text at once. A value the text
// mixes shows grey or empty and is left as it is unless the user sets it.
class TfrmFontDlg : public QDialog
{
    Q_OBJECT
public:
    // `recentFonts` come first in the name list.
    TfrmFontDlg(const TFontAttributes &shown, const QStringList &recentFonts, QWidget *parent = nullptr);

    // What OK sets: only what is known. Valid after the dialog was accepted.
    TFontAttributes chosen() const { return m_chosen; }

    void accept() override;

private:
    void fillSizes();
    void updateSample();
    void nameTyped(const QString &text);
    void sizeTyped(const QString &text);
    void spacingTyped(QLineEdit *field, QComboBox *list, const QString &text);
    bool read(TFontAttributes *into);

    TFontAttributes m_shown, m_chosen;
    QTabWidget *m_pages;
    QLineEdit *m_name, *m_size, *m_spacing, *m_location;
    QListWidget *m_names, *m_sizes;
    QCheckBox *m_bold, *m_italic, *m_underline, *m_strikeOut, *m_superscript, *m_subscript;
    QComboBox *m_color, *m_spacingKind, *m_locationKind;
    QLabel *m_sample;
};
