// Helpers for driving windows in tests.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace sv::test {

// One key event per character, pressed and released (QTest::keyClicks cannot send non-ASCII text).
inline void type(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Runs `work` on the next modal window of type W once it shows: armed before the click that
// opens it, it looks every 20 ms for about two seconds. A window still open after `work` is
// hidden, so a failed check never leaves the test waiting on it.
template <class W>
void whenModal(std::function<void(W*)> work, int tries = 100)
{
    QTimer::singleShot(20, [work, tries] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            work(w);
            if (w->isVisible())
                w->hide();
            return;
        }
        if (tries > 0)
            whenModal<W>(work, tries - 1);
        else
            QFAIL("the expected window did not open");
    });
}

}  // namespace sv::test
