// A prompter for tests: it answers from a script and records everything shown.
//
//     ScriptedPrompter p;
//     p.answerQuestion(true, "Kayıt silinecek!\rOnaylıyor musunuz?").expectMessage();
//     ScopedPrompter use(p);
//     ... drive the window or the operation ...
//     QVERIFY2(p.ok(), qPrintable(p.report()));
//
// Interactions must come in the scripted order. One that is not next in the script (another kind,
// or another text where the script names one) is recorded as a failure and answered safely: a
// question with No, an input with its default. Every failure is also printed as a warning at once.
#pragma once

#include "platform/ui/prompter.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace sv::ui {

class ScriptedPrompter : public Prompter {
public:
    // A notice (Kind::Notice) asks nothing: it is recorded in shown(), never matched against the
    // script.
    enum class Kind { Message, Question, Input, Error, Notice };

    struct Shown {
        Kind kind;
        QString title;  // the input box's caption for Input; the application's name is not recorded for Error
        QString text;   // the input box's prompt for Input; texts as given, "\r" included
        MessageIcon icon = MessageIcon::None;
    };

    // The script. A `text` given must equal the text shown (a question's text, an input's prompt).
    ScriptedPrompter& expectMessage(std::optional<QString> text = std::nullopt);
    ScriptedPrompter& expectError(std::optional<QString> text = std::nullopt);
    ScriptedPrompter& answerQuestion(bool yes, std::optional<QString> text = std::nullopt);
    // `typed` is what the user enters; std::nullopt cancels the box.
    ScriptedPrompter& answerInput(std::optional<QString> typed, std::optional<QString> prompt = std::nullopt);

    const QList<Shown>& shown() const { return shown_; }
    QStringList shownTexts() const;
    // Interactions that did not match the script.
    const QStringList& failures() const { return failures_; }
    // Scripted interactions that never came.
    QStringList pending() const;
    bool ok() const { return failures_.isEmpty() && script_.isEmpty(); }
    QString report() const;

protected:
    void showMessage(const QString& text, const QString& title, MessageIcon icon) override;
    bool askQuestion(const QString& text, const QString& title, MessageIcon icon) override;
    QString askInput(const QString& caption, const QString& prompt, const QString& defaultText) override;
    void showError(const QString& text) override;
    void showNotice(const QString& text) override;

private:
    struct Step {
        Kind kind;
        std::optional<QString> text;
        bool yes = false;
        std::optional<QString> typed;
    };
    // The next step if it matches `shown`; otherwise records the failure.
    std::optional<Step> take(const Shown& shown);

    QList<Step> script_;
    QList<Shown> shown_;
    QStringList failures_;
};

}  // namespace sv::ui
