#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TColorGrid;
class TRichEditPro;

// "HTML Export": writes the document as a web page, its lines in a PRE
// element or paragraph by paragraph with their formatting. The document is
// not changed and the page is not opened.
class TfrmHtmlExport : public QDialog
{
    Q_OBJECT
public:
    // `documentPath` gives the page its default name; `links` is the editor's
    // URL detection at the moment of the export.
    TfrmHtmlExport(TRichEditPro *editor, const QString &documentPath, bool links, QWidget *parent = nullptr);

    QLineEdit *htmlFile() const { return m_file; }
    QLineEdit *title() const { return m_title; }
    QCheckBox *formatted() const { return m_formatted; }
    TColorGrid *colorGrid() const { return m_grid; }

    // OK's work: false when the file could not be written (after the message).
    bool exportPage();
    void accept() override;

private:
    void browse();

    TRichEditPro *m_editor;
    bool m_links;
    QLineEdit *m_file, *m_title;
    QCheckBox *m_formatted;
    TColorGrid *m_grid;
};
