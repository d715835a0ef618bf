// TF_Wait: a borderless one-line window whose caption tells what long step is running.
#pragma once

#include <QPushButton>
#include <QWidget>

class TF_Wait : public QWidget {
    Q_OBJECT
public:
    explicit TF_Wait(QWidget* parent = nullptr);

    void setCaption(const QString& text);
    QString caption() const { return cxButton1->text(); }
    // Shows the window at once (painted before the long step starts).
    void showNow(const QString& text);

    QPushButton* cxButton1;
};
