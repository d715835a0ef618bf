// Helpers for driving windows in tests.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace sv::test {

// One key event per character (QTest::keyClicks cannot send non-ASCII text).
inline void type(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Runs `work` on the next modal window of type W once it is open.
template <class W>
void whenOpen(std::function<void(W*)> work)
{
    QTimer::singleShot(0, [work] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        QVERIFY2(w, "the expected window did not open");
        work(w);
        if (w->isVisible())
            w->hide();  // a failed check must not leave the test waiting on the window
    });
}

}  // namespace sv::test
