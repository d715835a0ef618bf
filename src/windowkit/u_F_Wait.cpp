/*
 * Builds the wait window as a frameless, always-on-top tool window holding one flat button that
 * serves as a coloured caption. The first one constructed becomes the program-wide instance, which
 * WaitNotice shows and hides around a scope.
 */
#include "windowkit/u_F_Wait.h"
#include "platform/ui/placement.h"

#include "platform/ui/colors.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace {
TF_Wait* programWait = nullptr;
}

TF_Wait* TF_Wait::current()
{
    return programWait;
}

TF_Wait::~TF_Wait()
{
    // A wait window made while another is registered never takes the slot, even after that one is
    // destroyed.
    if (programWait == this)
        programWait = nullptr;
}

TF_Wait::TF_Wait(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint)
{
    if (!programWait)
        programWait = this;
    sv::ui::centreOnDesktop(this);
    setObjectName(QStringLiteral("F_Wait"));
    setFixedSize(674, 39);
    cxButton1 = new QPushButton(this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setFlat(true);
    cxButton1->setFocusPolicy(Qt::NoFocus);
    const QColor hotLight = sv::ui::colorFromWindows(sv::ui::windowsValue(sv::ui::SystemColor::HotLight));
    cxButton1->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                            "font-family: Tahoma, 'DejaVu Sans'; font-weight: bold; font-size: 16px; }")
                                 .arg(hotLight.name()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxButton1);
    setCaption(QStringLiteral("Başka bir kullanıcı güncelleme yapıyor! Lütfen bekleyiniz!"));
}

void TF_Wait::setCaption(const QString& text)
{
    cxButton1->setText(text);
}

void TF_Wait::showNow(const QString& text)
{
    setCaption(text);
    // Recentres on the primary screen's free area on each show, and moves nothing when there is no
    // screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    // User input is excluded, so clicks cannot run other handlers while the long step is starting.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace sv::windowkit {

WaitNotice::WaitNotice(const QString& text)
{
    // shown_ stays null in both cases, so the destructor hides nothing.
    if (text.isEmpty() || !TF_Wait::current())
        return;
    shown_ = TF_Wait::current();
    shown_->showNow(text);
}

WaitNotice::~WaitNotice()
{
    if (shown_)
        shown_->hide();
}

}  // namespace sv::windowkit
