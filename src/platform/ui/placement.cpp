/*
 * Centres a window on its screen's available area each time it is shown, using an event filter
 * parented to, and so deleted with, the window.
 */
#include "platform/ui/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace sv::ui {

namespace {

class Centring : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(watched);
            // Falls back to the primary screen; with no screen at all the window stays where it
            // is.
            const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
            if (screen) {
                QRect frame = w->frameGeometry();
                frame.moveCenter(screen->availableGeometry().center());
                w->move(frame.topLeft());
            }
        }
        // Returning false lets the show event go on as usual.
        return false;
    }
};

}  // namespace

void centreOnDesktop(QWidget* window)
{
    window->installEventFilter(new Centring(window));
}

}  // namespace sv::ui
