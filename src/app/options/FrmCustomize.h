#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QToolBar;

// "Customize Toolbar - [caption]": the toolbar's items with a check box each
// and the picture of the one selected; OK shows exactly the checked items.
class TfrmCustomize : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCustomize(QToolBar *toolbar, QWidget *parent = nullptr);

    // The list entry of a toolbar item: its caption without access-key marks,
    // "Separator", "Font Name", "Combo Box" or "Unknown Control".
    static QString entryText(QToolBar *toolbar, QAction *item);

    // Shows the checked items of the list on the toolbar.
    void applyChoice();

private:
    QIcon pictureOf(QAction *item) const;

    QToolBar *m_toolbar;
    QListWidget *m_list;
    QLabel *m_picture;
};

// Opens the dialog for a toolbar and applies it on OK.
void CustomizeToolbar(QToolBar *toolbar, QWidget *parent);
