#pragma once

#include <QDialog>

class QLabel;

// "About Quillora": name and version, the home page, the operating system
// and the two memory figures.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    static QString homePage();
};
