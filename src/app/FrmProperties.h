#pragma once

#include "documents/DocumentProperties.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTreeWidget;

// "Document Properties": the file's facts and the text's statistics, read
// only; "More..." asks the desktop for the file's own properties window.
class TfrmProperties : public QDialog
{
    Q_OBJECT
public:
    // moreFor: shows the desktop's properties of a file (null: More is off).
    TfrmProperties(const docprops::Rows &rows, const QString &path, bool hasFile,
                   std::function<void(const QString &)> moreFor, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }
    QPushButton *more() const { return m_more; }

private:
    QTreeWidget *m_list;
    QPushButton *m_more;
};
