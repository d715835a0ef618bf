/*
 * Answers a Prompter's calls from a queue of scripted steps and records every interaction. The
 * expect and answer methods append steps. Each Prompter override except showNotice passes what is
 * shown to take(). take() records it and pops the head step only when its kind matches and, where
 * the step names one, its text matches too. A mismatch leaves the queue as it was, so one stray
 * interaction does not shift the later steps; the override then falls back to No or to the default
 * text. report() joins the recorded failures with one line for each step still queued.
 */
#include "platform/ui/scriptedprompter.h"

#include <QDebug>

namespace sv::ui {

namespace {

// Gives a kind its name for the failure and pending texts; the empty string after the switch is
// reached only by a value outside the enum.
QString kindName(ScriptedPrompter::Kind kind)
{
    switch (kind) {
    case ScriptedPrompter::Kind::Message: return QStringLiteral("message");
    case ScriptedPrompter::Kind::Question: return QStringLiteral("question");
    case ScriptedPrompter::Kind::Input: return QStringLiteral("input");
    case ScriptedPrompter::Kind::Error: return QStringLiteral("error");
    case ScriptedPrompter::Kind::Notice: return QStringLiteral("notice");
    }
    return {};
}

}  // namespace

ScriptedPrompter& ScriptedPrompter::expectMessage(std::optional<QString> text)
{
    script_.append({Kind::Message, std::move(text), false, std::nullopt});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectError(std::optional<QString> text)
{
    script_.append({Kind::Error, std::move(text), false, std::nullopt});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerQuestion(bool yes, std::optional<QString> text)
{
    script_.append({Kind::Question, std::move(text), yes, std::nullopt});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerInput(std::optional<QString> typed, std::optional<QString> prompt)
{
    // The prompt goes into the step's text, so take() compares it as it compares a question's
    // text, while typed is kept apart as the answer.
    script_.append({Kind::Input, std::move(prompt), false, std::move(typed)});
    return *this;
}

QStringList ScriptedPrompter::shownTexts() const
{
    QStringList out;
    for (const Shown& s : shown_)
        out << s.text;
    return out;
}

QStringList ScriptedPrompter::pending() const
{
    QStringList out;
    for (const Step& s : script_)
        out << kindName(s.kind) + (s.text ? QStringLiteral(" \"%1\"").arg(*s.text) : QString());
    return out;
}

QString ScriptedPrompter::report() const
{
    QStringList lines = failures_;
    for (const QString& p : pending())
        lines << QStringLiteral("scripted %1 never came").arg(p);
    return lines.join(u'\n');
}

std::optional<ScriptedPrompter::Step> ScriptedPrompter::take(const Shown& shown)
{
    // Recorded before matching, so shown() also holds the interactions that failed.
    shown_.append(shown);
    const QString what = QStringLiteral("unexpected %1 \"%2\"").arg(kindName(shown.kind), shown.text);
    QString failure;
    // The checks come in order: end of script first, then kind, then text only when the step names
    // one.
    if (script_.isEmpty())
        failure = what + QStringLiteral(": the script is at its end");
    else if (script_.first().kind != shown.kind)
        failure = what + QStringLiteral(": the script expects a ") + kindName(script_.first().kind);
    else if (script_.first().text && *script_.first().text != shown.text)
        failure = what + QStringLiteral(": the script expects \"") + *script_.first().text + QLatin1Char('"');
    if (failure.isEmpty())
        return script_.takeFirst();
    failures_.append(failure);
    qWarning().noquote() << "ScriptedPrompter:" << failure;
    return std::nullopt;
}

void ScriptedPrompter::showMessage(const QString& text, const QString& title, MessageIcon icon)
{
    // The message's text, not its title, is what a scripted text is compared with.
    take({Kind::Message, title, text, icon});
}

bool ScriptedPrompter::askQuestion(const QString& text, const QString& title, MessageIcon icon)
{
    const std::optional<Step> step = take({Kind::Question, title, text, icon});
    // A failed match gives no step, so an unexpected question reads as No.
    return step && step->yes;
}

QString ScriptedPrompter::askInput(const QString& caption, const QString& prompt, const QString& defaultText)
{
    const std::optional<Step> step = take({Kind::Input, caption, prompt, MessageIcon::None});
    // Both a mismatch and a scripted cancel (typed empty) return defaultText.
    return step && step->typed ? *step->typed : defaultText;
}

void ScriptedPrompter::showError(const QString& text)
{
    take({Kind::Error, QString(), text, MessageIcon::Critical});
}

void ScriptedPrompter::showNotice(const QString& text)
{
    // Bypasses take(), so a notice neither uses up a step nor records a failure.
    shown_.append({Kind::Notice, QString(), text, MessageIcon::None});
}

}  // namespace sv::ui
