#pragma once

#include <QDialog>

#include <functional>

class QDialogButtonBox;
class QLineEdit;
class QPushButton;

// Hyperlink Properties: the text a link shows and its location. The text
// follows the location for as long as the user has not typed one of their own.
class TfrmHyperlink : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmHyperlink(QWidget *parent = nullptr);

    // A local file chosen for "..."; empty when cancelled.
    std::function<QString()> browse;

    void setLinkText(const QString &text);
    QString linkText() const;
    QString location() const;

    QLineEdit *edText() const { return m_edText; }
    QLineEdit *edLocation() const { return m_edLocation; }
    QPushButton *browseButton() const { return m_btnBrowse; }
    QPushButton *okButton() const;

private:
    void locationChanged(const QString &location);
    void updateOk();

    QLineEdit *m_edText, *m_edLocation;
    QPushButton *m_btnBrowse;
    QDialogButtonBox *m_buttons;
    // The link text counts as the user's: it no longer follows the location.
    bool m_typed = true;
};
