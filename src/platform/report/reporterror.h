// The one error type of the report layer. Its message is meant for the user as it stands:
// a missing template, a template error, bad data or an unknown printer.
#pragma once

#include <QString>

#include <stdexcept>

namespace sv::report {

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

}  // namespace sv::report
