#pragma once

#include "textops/UnicodeBlocks.h"

#include <QFont>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;
class TCodePointModel;

// The Character Map's "Unicode" page: the blocks the font draws, each
// shown whole in a grid, and a search of every character by its name.
class TUnicodePage : public QWidget
{
    Q_OBJECT
public:
    explicit TUnicodePage(QWidget *parent = nullptr);

    void setMapFont(const QFont &font);
    // The selected character; false when none is.
    bool selected(char32_t &code) const;

    QComboBox *blockList() const { return m_blocks; }
    QLineEdit *findField() const { return m_find; }
    QTableView *grid() const { return m_grid; }
    QLabel *nameLabel() const { return m_name; }

signals:
    // Double click or Enter on a character.
    void chosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refill();
    void showBlock(int index);
    void search();
    void showName();
    void fitCells();

    QFont m_font;
    // The font's blocks are looked for when the page is first shown.
    bool m_stale = true;
    QList<unicodemap::Block> m_fontBlocks;
    QComboBox *m_blocks;
    QLineEdit *m_find;
    QTableView *m_grid;
    TCodePointModel *m_model;
    QLabel *m_name;
    QTimer *m_searchDelay;
};
