// TF_Wait: a borderless one-line window whose caption tells what long step is running.
#pragma once

#include <QPushButton>
#include <QWidget>

class TF_Wait : public QWidget {
    Q_OBJECT
public:
    explicit TF_Wait(QWidget* parent = nullptr);
    ~TF_Wait() override;
    // The program's wait window: the first one made and still alive (none in a bare test).
    static TF_Wait* current();

    void setCaption(const QString& text);
    QString caption() const { return cxButton1->text(); }
    // Shows the window at once (painted before the long step starts).
    void showNow(const QString& text);

    QPushButton* cxButton1;
};

namespace sv::windowkit {

// Shows the program's wait window with `text` for the life of the scope; an empty text (or no
// wait window) shows nothing.
class WaitNotice {
public:
    explicit WaitNotice(const QString& text);
    ~WaitNotice();
    WaitNotice(const WaitNotice&) = delete;
    WaitNotice& operator=(const WaitNotice&) = delete;

private:
    TF_Wait* shown_ = nullptr;
};

}  // namespace sv::windowkit
