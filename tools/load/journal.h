// What one terminal of a load run did and was told: every action with its outcome and latency,
// the quantity changes acknowledged to it per line, the checks it closed or cancelled. The
// terminal writes its journal as JSON at the end; the coordinator merges them and checks the
// database against the merged journal.
#pragma once

#include <QJsonObject>
#include <QString>

#include <vector>

namespace sv::load {

enum class Outcome {
    Ok,       // the program did what was asked
    Refused,  // the program told the user why not (check closed, lock conflict, ...)
    Error,    // anything else: an error the user should never see
};
QString outcomeName(Outcome outcome);

struct ActionRecord {
    QString kind;          // "add", "raise", "lower", ...
    double ms = 0;         // latency as the user felt it
    Outcome outcome = Outcome::Ok;
    QString message;       // the refusal or error text
};

// A change of a line's quantity the program acknowledged: a new line (+1, created), +1, -1.
// The action ran between startMs and endMs (ms since the epoch), so the change reached the
// database at some moment within.
struct QuantityChange {
    int sn = 0;
    double delta = 0;
    bool created = false;
    qint64 startMs = 0;
    qint64 endMs = 0;
};

struct CheckClose {
    int adisyonId = 0;
    double amount = 0;  // what the program said it booked
};

// Units that came out of a printer, as the print sink saw them.
struct PrintedUnits {
    int sn = 0;
    double quantity = 0;
    qint64 atMs = 0;
    QString printer;
};

struct Journal {
    int terminal = 0;
    QString fatal;  // the terminal could not work at all
    std::vector<ActionRecord> actions;
    std::vector<QuantityChange> changes;
    std::vector<int> cancelledLines;
    std::vector<CheckClose> closedChecks;
    std::vector<int> cancelledChecks;
    std::vector<PrintedUnits> printed;  // from the print logs, added by the coordinator

    QJsonObject toJson() const;
    static Journal fromJson(const QJsonObject& json);
    // Appends another terminal's records (terminal and fatal stay this journal's).
    void merge(const Journal& other);
};

// One print job as a JSON line: {"at", "printer", "copies", "lines": [{"sn", "quantity"}]}.
QByteArray printJobLine(qint64 atMs, const QString& printer, int copies,
                        const std::vector<std::pair<int, double>>& lines);
// The units of a print log written with printJobLine (copies multiply the units).
std::vector<PrintedUnits> readPrintLog(const QString& path);

}  // namespace sv::load
