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
    qint64 retries = 0;    // lock conflicts the program retried inside the action
    qint64 atMs = 0;       // when the program answered (ms since the epoch)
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
    double sent = 0;  // units of the kitchen's sent mark that moved with the change (split, sub-check)
};

struct CheckClose {
    int adisyonId = 0;
    double amount = 0;  // what the program said it booked
    QString how;        // "cash", "card", "credit", "split", "sub"
    qint64 atMs = 0;    // when the program answered
};

struct CheckCancel {
    int adisyonId = 0;
    qint64 atMs = 0;
};

// A record the terminal made outside the checks and told as stored: a register movement or a
// stock document, found again by the tag written into it (ACIKLAMA, FIS_NO).
struct Booking {
    QString tag;
    QString what;        // "movement" or "document"
    double amount = 0;   // the movement's GIREN, the document line's quantity
    bool deleted = false;
    qint64 atMs = 0;
};

// An action a terminal began and never finished: it was killed meanwhile, so whatever the action
// wrote is either committed whole or not at all. The checker allows both for what it names.
struct Unfinished {
    int terminal = 0;
    QString kind;
    int table = 0;
    int check = 0;
    QString tag;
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
    std::vector<CheckCancel> cancelledChecks;
    std::vector<Booking> bookings;
    std::vector<PrintedUnits> printed;  // from the print logs, added by the coordinator
    std::vector<Unfinished> unfinished;
    std::vector<QString> skipped;       // actions the database gives this terminal no means for
    std::vector<QString> stalePanels;   // what a panel showed after the quiet second, unlike the database
    bool finished = false;              // the terminal wrote its last record

    QJsonObject toJson() const;
    static Journal fromJson(const QJsonObject& json);
    // A journal kept as it goes, one JSON object a line: an action's begin ({"begin": kind,
    // "table", "check", "tag"}), its records when it ends (a partial journal), and the last
    // line {"finished": true, "fatal"}. A begin without its end is an unfinished action.
    static Journal readLines(const QString& path, int terminal);
    // Appends another terminal's records (terminal and fatal stay this journal's).
    void merge(const Journal& other);
};

// One print job as a JSON line: {"at", "printer", "copies", "lines": [{"sn", "quantity"}]}.
QByteArray printJobLine(qint64 atMs, const QString& printer, int copies,
                        const std::vector<std::pair<int, double>>& lines);
// The units of a print log written with printJobLine (copies multiply the units).
std::vector<PrintedUnits> readPrintLog(const QString& path);

}  // namespace sv::load
