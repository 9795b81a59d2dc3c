#pragma once

#include "PageGeometry.h"
#include "PreviewLayout.h"

#include <QDialog>
#include <QList>
#include <QPicture>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;
class TPreviewSheets;

// The print preview: the recorded pages laid out as paper sheets, with zoom,
// a grid of sheets side by side, several pages to a sheet, the printable
// area, the header and footer settings and its own printing.
class TRichPreviewForm : public QDialog
{
    Q_OBJECT
public:
    // compactMode and showPrintableArea belong to the print engine and keep
    // what the preview leaves in them.
    TRichPreviewForm(QWidget *owner, const TPageGeometry &printer, QList<QPicture> pages, int &compactMode,
                     bool &showPrintableArea);

    // The header and footer dialog; true when confirmed.
    std::function<bool()> settings;
    // Records the pages again (after the settings changed).
    std::function<QList<QPicture>()> rebuild;

    // Puts the screenful that starts with page s on the screen.
    void ShowFrom(int s);
    void setGrid(int columns, int rows);
    void chooseZoom(const QString &text);
    void setCompact(int m);
    void zoomIn();
    void zoomOut();

    const TPreviewLayout &layout() const { return m_layout; }
    // The status bar's panels: "Page %d of %d", then the zoom mode's name.
    enum class Panel { Page, ZoomMode };
    QString panelText(Panel which) const;
    QAction *command(const QString &name) const;
    QComboBox *zoomBox() const { return m_zoomBox; }
    TPreviewSheets *sheets() const { return m_sheets; }
    QMenu *compactMenu() const { return m_compactMenu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;


signals:
    // The Print button: the recorded pages, compact x compact to a sheet.
    void printRequested(const QList<QPicture> &pages, int compact);

private:
    void buildToolbar();
    void relayout();
    void showScreenStart();
    bool handleKey(QKeyEvent *event);

    TPreviewLayout m_layout;
    TPageGeometry m_printer;
    QList<QPicture> m_pages;
    int &m_compact;
    bool &m_showPrintable;
    TPreviewSheets *m_sheets;
    QToolBar *m_toolbar;
    QComboBox *m_zoomBox = nullptr;
    QMenu *m_compactMenu = nullptr;
    QLabel *m_panels[2]; // by Panel
    bool m_opened = false;
};
