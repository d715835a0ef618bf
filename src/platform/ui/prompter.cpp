/*
 * Routes every message, question, input and notice through one process-wide Prompter. prompter()
 * returns the one set by setPrompter or a ScopedPrompter, and otherwise a static WidgetPrompter
 * that shows modal Qt dialogs. A ScopedPrompter puts back the previous prompter when destroyed, so
 * nested scopes must end in reverse order.
 */
#include "platform/ui/prompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace sv::ui {

namespace {

Prompter* current = nullptr;

QWidget* dialogParent()
{
    // A modal dialog in progress is preferred as the parent so the box stacks over it; with no
    // active window the box has no parent.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QString withLineBreaks(const QString& text)
{
    QString out = text;
    // "\r\n" is replaced first; otherwise its "\r" would become a second "\n". For example,
    // "a\r\nb\rc" becomes "a\nb\nc".
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

void WidgetPrompter::showMessage(const QString& text, const QString& title, MessageIcon icon)
{
    QMessageBox box(boxIcon(icon), title, withLineBreaks(text), QMessageBox::Ok, dialogParent());
    box.exec();
}

bool WidgetPrompter::askQuestion(const QString& text, const QString& title, MessageIcon icon)
{
    QMessageBox box(boxIcon(icon), title, withLineBreaks(text), QMessageBox::Yes | QMessageBox::No,
                    dialogParent());
    // Escape answers No.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString WidgetPrompter::askInput(const QString& caption, const QString& prompt, const QString& defaultText)
{
    QInputDialog dialog(dialogParent());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(withLineBreaks(prompt));
    dialog.setTextValue(defaultText);
    // Cancelling gives back defaultText, not an empty string.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : defaultText;
}

void WidgetPrompter::showError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), withLineBreaks(text),
                    QMessageBox::Ok, dialogParent());
    box.exec();
}

void WidgetPrompter::showNotice(const QString& text)
{
    // one strip on top of the screen, never in the way of a click
    static QPointer<QLabel> strip;
    if (text.isEmpty()) {
        if (strip)
            strip->hide();
        return;
    }
    if (!strip) {
        strip = new QLabel;
        strip->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                              Qt::WindowDoesNotAcceptFocus);
        strip->setAttribute(Qt::WA_ShowWithoutActivating);
        strip->setAttribute(Qt::WA_TransparentForMouseEvents);
        strip->setAlignment(Qt::AlignCenter);
        strip->setWordWrap(true);
        strip->setMargin(12);
        strip->setStyleSheet(QStringLiteral("QLabel { background: #fff3c4; color: #5a3d00; border: 2px solid #d9a400; "
                                            "font-size: 14pt; }"));
    }
    strip->setText(withLineBreaks(text));
    // The strip is at most 720 wide, centred on the primary screen's available area and 8 pixels
    // below its top; on a 1920-wide area starting at 0 it sits at x = 600. adjustSize after fixing
    // the width lets the height follow the wrapped text.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const int width = std::min(area.width(), 720);
        strip->setFixedWidth(width);
        strip->adjustSize();
        strip->move(area.left() + (area.width() - width) / 2, area.top() + 8);
    }
    strip->show();
    strip->raise();
}

Prompter& prompter()
{
    static WidgetPrompter widgets;
    return current ? *current : widgets;
}

void setPrompter(Prompter* p)
{
    current = p;
}

ScopedPrompter::ScopedPrompter(Prompter& p) : previous_(current)
{
    current = &p;
}

ScopedPrompter::~ScopedPrompter()
{
    current = previous_;
}

}  // namespace sv::ui
