// Messages, questions and input boxes reach the user through the current prompter, so operations
// and windows can be driven by tests (ScriptedPrompter) as well as by a person (WidgetPrompter).
#pragma once

#include <QString>

namespace sv::ui {

enum class MessageIcon { None, Information, Warning, Critical, Question };

class Prompter {
public:
    virtual ~Prompter() = default;

    // A notice with an OK button. Most notices have an empty title and no icon; the table panel's
    // refusals use the title "hata" and a warning icon.
    void message(const QString& text, const QString& title = QString(), MessageIcon icon = MessageIcon::None)
    {
        showMessage(text, title, icon);
    }
    // A Yes/No question, with a warning icon unless told (a few ask with the stop icon, Critical);
    // true for Yes. No means: abandon the rest silently.
    bool question(const QString& text, const QString& title = QStringLiteral("Soru"),
                  MessageIcon icon = MessageIcon::Warning)
    {
        return askQuestion(text, title, icon);
    }
    // An input box; the text typed, or `defaultText` when the user cancels.
    QString input(const QString& caption, const QString& prompt, const QString& defaultText = QString())
    {
        return askInput(caption, prompt, defaultText);
    }
    // The application's error box (an operation failed; see guard.h).
    void error(const QString& text) { showError(text); }
    // A notice that stays on screen while the program goes on (nothing waits for an answer);
    // an empty text takes it away.
    void notice(const QString& text) { showNotice(text); }

protected:
    virtual void showMessage(const QString& text, const QString& title, MessageIcon icon) = 0;
    virtual bool askQuestion(const QString& text, const QString& title, MessageIcon icon) = 0;
    virtual QString askInput(const QString& caption, const QString& prompt, const QString& defaultText) = 0;
    virtual void showError(const QString& text) = 0;
    virtual void showNotice(const QString& text) = 0;
};

// Modal message boxes and input dialogs over the active window.
class WidgetPrompter : public Prompter {
protected:
    void showMessage(const QString& text, const QString& title, MessageIcon icon) override;
    bool askQuestion(const QString& text, const QString& title, MessageIcon icon) override;
    QString askInput(const QString& caption, const QString& prompt, const QString& defaultText) override;
    void showError(const QString& text) override;
    void showNotice(const QString& text) override;
};

// The process-wide prompter; a WidgetPrompter unless one was set.
Prompter& prompter();
// Puts `p` in place (not owned; nullptr returns to the WidgetPrompter).
void setPrompter(Prompter* p);

// Sets a prompter for the life of the scope and puts the previous one back.
class ScopedPrompter {
public:
    explicit ScopedPrompter(Prompter& p);
    ~ScopedPrompter();
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;

private:
    Prompter* previous_;
};

// Our texts write a line break as "\r" (or "\r\n"); Qt wants "\n".
QString withLineBreaks(const QString& text);

}  // namespace sv::ui
