#pragma once

#include "CustomDockableForm.h"
#include "documents/DocumentFormat.h"
#include "common/RefreshGuard.h"
#include "editor/TextFile.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <optional>

class QRubberBand;
class TLexicalParser;
class TNoCoreDump;
struct TSettings;
class TanlRuler;
class TRichEditPro;

// A document window: the ruler above the editor, and the record of the
// document they show. It keeps the ruler and the paragraph under the caret in
// step, and tells the main window what its status bar and menus should say.
class TDockableForm : public TCustomDockableForm
{
    Q_OBJECT
public:
    explicit TDockableForm(QWidget *parent = nullptr);
    ~TDockableForm() override;

    TanlRuler *const Ruler;
    TRichEditPro *const Editor;
    // Entry i is where printed page i + 1 ends.
    QList<int> PageStarts;
    quint8 EtfMode = 1;
    DocumentFormat Format = DocumentFormat::TXT;
    // How the text file at Path is stored (encoding, byte-order mark, line
    // ends), so that Save writes it back the same way; none for a document
    // that is not a text file of its own yet.
    std::optional<textfile::Format> TextFile;
    // The document's own highlighter, or none.
    std::unique_ptr<TLexicalParser> Highlighter;

    // The name of a document that has no file yet.
    static QString untitledName() { return QStringLiteral("Untitled"); }
    // Whether the document has a file of its own: false while it is untitled.
    bool hasFile() const { return Path() != untitledName(); }

    // The passphrase the document is sealed with; wiped when replaced and on close.
    const QByteArray &passphrase() const { return m_passphrase; }
    void setPassphrase(const QByteArray &passphrase);
    // Insert or overwrite: the editor owns the mode (its Insert key toggles it).
    bool insertMode() const { return m_insertMode; }
    // The document's modified flag, told to the status bar and the tab.
    void setModified(bool modified);
    bool isModified() const;
    // 105, or 106 while modified.
    int tabImage() const override;

    // The display settings every document follows: ruler, word wrap,
    // background, link detection, non-printing symbols, word-wise selection,
    // block selection and the default font.
    void applySettings(const TSettings &settings);
    // An empty document: save format from "DefaultExt", mode 1 and no
    // passphrase, the settings applied, and not modified.
    void initDocument(const TSettings &settings);
    // The unit of the ruler's scale: 0 centimetres, 1 inches (as "MeasureUnit").
    void setMeasureUnit(int unit);

    // The hand tool: dragging moves the document with the pointer.
    void setHandTool(bool on);
    bool handTool() const { return m_hand; }

    // Alt-drag selects a block of columns ("BlockSelection"); see endBlock.
    bool BlockSelection = true;

    // Active while the program fills this window's ruler, and the toolbars
    // from its text, so that the filling never writes formatting back.
    bool updatingControls() const { return m_updatingControls.active(); }
    [[nodiscard]] TRefreshGuard::Hold holdControls() { return m_updatingControls.hold(); }
    // Pixels per point of this window's ruler as last laid out: its handles'
    // pixels are read back into points at the zoom they were drawn at.
    double pixelsPerPoint() const { return m_pixelsPerPoint; }

    // Ruler from the editor: zoom, margins, indents, tab stops; then the caret
    // position for the status bar.
    void selectionChanged();
    // The editor's formatting rectangle from the ruler's margins.
    void applyRulerMargins();

signals:
    void caretText(const QString &panelText);
    void modifiedChanged(bool modified);
    void undoCaptions(const QString &undo, const QString &redo);
    void insertModeChanged(bool insertMode);
    // The window's own close button (while it floats): the set decides.
    void closeRequested();
    // Double clicks on the ruler: an indent handle asks for the Paragraph
    // dialog, a tab marker for the Tabs dialog.
    void paragraphDialogRequested();
    void tabsDialogRequested();

protected:
    QString shortNameFor(const QString &path) const override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The block between two corners (control pixels), line by line: copied
    // to the clipboard as pieces each ended by a line break, or deleted.
    void endBlock(QPoint a, QPoint b, bool cut);
    void editorChanged();
    void rulerIndentChanged(int handle);
    void rulerTabChanged(int index);
    int pixelsPerInch() const;

    QByteArray m_passphrase;
    bool m_insertMode = true;
    TRefreshGuard m_updatingControls;
    double m_pixelsPerPoint = 4.0 / 3.0;
    QRubberBand *m_band = nullptr;
    bool m_blockActive = false, m_blockCut = false;
    bool m_hand = false, m_handDragging = false;
    QPoint m_lastMouse;
    QPoint m_blockStart;
    int m_measureUnit = 0;
    // Held while the document has a passphrase: no core dump of its text.
    std::unique_ptr<TNoCoreDump> m_noCoreDump;
};
