// The table and waiter windows, driven through their controls and the scripted prompter.
#include "data/numbering.h"
#include "admin/u_F_Masa.h"
#include "admin/u_L_Garson.h"
#include "admin/u_L_Masa.h"
#include "platform/ui/scriptedprompter.h"
#include "windowtest.h"
#include "workstation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QtTest>

using namespace sv;
using test::Workstation;
using test::committed;
using test::execCommitted;
using test::type;
using test::whenModal;

// A fresh Workstation per test. The counts below rely on its demo data: 20 tables and the waiters
// AHMET, AYŞE and MEHMET.
class TestDefinitions : public QObject {
    Q_OBJECT
    std::unique_ptr<Workstation> w;
    data::Tdm& dm() { return w->dm(); }

private slots:
    void init() { w = std::make_unique<Workstation>(); }
    void cleanup() { w.reset(); }

    void newTableNameIsStoredInTurkishUpperCase()
    {
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        TL_Masa list(dm(), w->folder());
        // The handler runs once the card opens modally. It must be registered before the click
        // that opens it, because the click blocks until the card closes.
        whenModal<TF_Masa>([](TF_Masa* card) {
            QCOMPARE(card->windowTitle(), QString("Yeni-Masa"));
            type(card->cxDBTextEdit1, "izmir ılıca");
            // Turkish upper case: i becomes İ and ı becomes I. A plain ASCII upper-casing would
            // give a different name than the one checked in the database below.
            QCOMPARE(card->cxDBTextEdit1->text(), QString("İZMİR ILICA"));
            QTest::mouseClick(card->btn_Kaydet, Qt::LeftButton);
            QTest::mouseClick(card->btn_Cikis, Qt::LeftButton);  // saved: closes without asking
            QVERIFY(!card->isVisible());
        });
        QTest::mouseClick(list.btn_YeniMasa, Qt::LeftButton);
        QVERIFY2(p.ok(), qPrintable(p.report()));
        QCOMPARE(committed(w->mainDb(), "SELECT COUNT(*) FROM T_MASA WHERE MASA_ADI = 'İZMİR ILICA'").toInt(), 1);
        // The list's record mode is back to 0 once the card has closed.
        QCOMPARE(dm().flags.KayitModu, 0);
    }

    // Refusals on the card. The empty name is refused on save, leaving 20 tables. "New" while a
    // new row is open is refused. The following save stores "TERAS", giving 21.
    void tableCardRefusals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pressNew");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("stored");
        QTest::newRow("empty name") << "" << false << "Masa tanımlayınız!" << 20;
        QTest::newRow("new while filling") << "teras" << true
                                           << "kayıt ekleme yada düzenleme modunda yeni kart açılamaz" << 21;
    }
    void tableCardRefusals()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pressNew);
        QFETCH(QString, message);
        QFETCH(int, stored);
        ui::ScriptedPrompter p;
        p.expectMessage(message);
        ui::ScopedPrompter scope(p);
        TL_Masa list(dm(), w->folder());
        // The card is opened on a row already appended. Both refusals are checked in this state.
        dm().Q_Masa->append();
        TF_Masa card(dm());
        card.show();
        type(card.cxDBTextEdit1, typed);
        QTest::mouseClick(pressNew ? card.btn_Yeni : card.btn_Kaydet, Qt::LeftButton);
        // What was typed stays in the box after the refusal. For the empty row that is "", for the
        // other "TERAS".
        QCOMPARE(card.cxDBTextEdit1->text(), typed.toUpper());  // what was typed stays
        QCOMPARE(dm().Q_Masa->state(), ds::State::Insert);
        // After the refusal the same row still saves; this is what brings the count to 21.
        if (pressNew)
            QTest::mouseClick(card.btn_Kaydet, Qt::LeftButton);
        QCOMPARE(committed(w->mainDb(), "SELECT COUNT(*) FROM T_MASA").toInt(), stored);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    void closingAPendingCardAsks()
    {
        ui::ScriptedPrompter p;
        const QString question = "Kart kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?";
        // Answers are used in order: No for the first time the card asks, Yes for the second.
        p.answerQuestion(false, question).answerQuestion(true, question);
        ui::ScopedPrompter scope(p);
        TL_Masa list(dm(), w->folder());
        dm().Q_Masa->append();
        TF_Masa card(dm());
        card.show();
        type(card.cxDBTextEdit1, "teras");
        // "Vazgeç" asks whether to drop the unsaved card, and gets No.
        QTest::mouseClick(card.btn_Vazgec, Qt::LeftButton);
        QVERIFY(card.isVisible());  // No keeps the card and its data
        QCOMPARE(card.cxDBTextEdit1->text(), QString("TERAS"));
        // "Çıkış" asks the same question and gets Yes. The insert is dropped, so the table still
        // has 20 rows.
        QTest::mouseClick(card.btn_Cikis, Qt::LeftButton);
        QVERIFY(!card.isVisible());
        QCOMPARE(dm().flags.KayitModu, 0);
        QVERIFY(!dm().Q_Masa->isEditing());
        QCOMPARE(dm().Q_Masa->recordCount(), 20);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    void deletingTables_data()
    {
        QTest::addColumn<bool>("occupied");
        QTest::addColumn<bool>("occupiedAfterOpening");  // a check opened elsewhere once the list is shown
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("left");
        QTest::newRow("occupied") << true << false << false << 20;
        QTest::newRow("occupied since the list opened") << false << true << false << 20;
        QTest::newRow("free, No") << false << false << false << 20;
        QTest::newRow("free, Yes") << false << false << true << 19;
    }
    void deletingTables()
    {
        QFETCH(bool, occupied);
        QFETCH(bool, occupiedAfterOpening);
        QFETCH(bool, confirm);
        QFETCH(int, left);
        // The same open check is used for every occupied case, always on table 5, the table the
        // list then deletes.
        const QString openCheck = "INSERT INTO T_ADISYON (MASA_ID, ACIK_KAPALI, TURU_ID) VALUES (5, 2, 1)";
        if (occupied)
            execCommitted(w->mainDb(), openCheck);
        ui::ScriptedPrompter p;
        if (occupied || occupiedAfterOpening)
            p.expectMessage("Açık masa silinemez!");
        else
            p.answerQuestion(confirm, "Masa kalıcı olarak silinecek! Onaylıyor musunuz?");
        ui::ScopedPrompter scope(p);
        TL_Masa list(dm(), w->folder());
        // Committed only after the list has loaded. The delete must see it in the database, not
        // only in what the list read when it opened.
        if (occupiedAfterOpening)
            execCommitted(w->mainDb(), openCheck);
        QVERIFY(dm().Q_Masa->locate("MASA_ID", 5));
        QTest::mouseClick(list.btn_Sil, Qt::LeftButton);
        QVERIFY2(p.ok(), qPrintable(p.report()));
        // Only "free, Yes" removes the table, leaving 19.
        QCOMPARE(committed(w->mainDb(), "SELECT COUNT(*) FROM T_MASA").toInt(), left);
    }

    void occupiedTablesAreDrawnRedAndBold()
    {
        // An open check on table 3 makes it occupied; table 4 stays free for comparison.
        execCommitted(w->mainDb(), "INSERT INTO T_ADISYON (MASA_ID, ACIK_KAPALI, TURU_ID) VALUES (3, 2, 1)");
        TL_Masa list(dm(), w->folder());
        QVERIFY(dm().Q_Masa->locate("MASA_ID", 3));
        // The style is read for the grid row the query is on, right after locating it.
        const auto busy = list.cxGrid1DBTableView1->rowStyle(dm().Q_Masa->currentRow());
        QCOMPARE(busy.foreground, QColor(Qt::red));
        QVERIFY(busy.bold);
        QVERIFY(dm().Q_Masa->locate("MASA_ID", 4));
        QVERIFY(!list.cxGrid1DBTableView1->rowStyle(dm().Q_Masa->currentRow()).bold);
    }

    void waiterCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QVariant>("answer");  // null: the input box is cancelled
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QStringList>("waiters");
        const QStringList demo{"AHMET", "AYŞE", "MEHMET"};
        QTest::newRow("new") << "new" << QVariant("SELİN") << "Garson" << (demo + QStringList{"SELİN"});
        QTest::newRow("new, empty name") << "new" << QVariant("") << "Garson" << demo;
        QTest::newRow("new, cancelled") << "new" << QVariant() << "Garson" << demo;
        QTest::newRow("rename") << "edit" << QVariant("AHMET BEY") << "Garson"
                                << QStringList{"AHMET BEY", "AYŞE", "MEHMET"};
        QTest::newRow("rename cancelled keeps the name") << "edit" << QVariant() << "Garson" << demo;
        QTest::newRow("rename to empty keeps the name") << "edit" << QVariant("") << "Garson" << demo;
        // 21 characters, one more than the column takes. The insert fails with "Hata oluştu" and
        // the list keeps its three names.
        QTest::newRow("name too long for the column") << "new" << QVariant(QString(21, 'X')) << "Garson" << demo;
    }
    void waiterCommands()
    {
        QFETCH(QString, command);
        QFETCH(QVariant, answer);
        QFETCH(QString, prompt);
        QFETCH(QStringList, waiters);
        ui::ScriptedPrompter p;
        // A null QVariant becomes nullopt, which the prompter treats as cancelling the input box.
        p.answerInput(answer.isValid() ? std::optional<QString>(answer.toString()) : std::nullopt, prompt);
        // Only the over-long name expects an error message; every other row expects just the input
        // box.
        if (answer.toString().size() > 20)
            p.expectMessage("Hata oluştu");
        ui::ScopedPrompter scope(p);
        TL_Garson list(dm(), w->folder());
        // AHMET is located first, so "edit" renames AHMET. "new" appends after MEHMET in GARSON_ID
        // order.
        QVERIFY(dm().Q_Garson->locate("GARSON", "AHMET"));
        QTest::mouseClick(command == "new" ? list.btn_YeniGarson : list.btn_Duzelt, Qt::LeftButton);
        QVERIFY2(p.ok(), qPrintable(p.report()));
        // Whatever the outcome, the query is left out of edit mode.
        QVERIFY(!dm().Q_Garson->isEditing());
        QStringList stored;
        // Read through a connection of its own, so only committed rows are counted.
        fb::Connection c;
        c.open(w->mainDb(), test::credentials());
        fb::Transaction t(c);
        fb::Statement st(t, "SELECT GARSON FROM T_GARSON ORDER BY GARSON_ID");
        for (st.open(); st.fetch();)
            stored << st.value(0).toString();
        QCOMPARE(stored, waiters);
        const auto captions = p.shown();
        // The first prompt's title names the command: "Yeni" for a new waiter, "Düzelt" for a
        // rename.
        QCOMPARE(captions.first().title, QString::fromUtf8(command == "new" ? "Yeni" : "Düzelt"));
    }

    void deletedWaiterIsGoneForEveryone()
    {
        ui::ScriptedPrompter p;
        // No for the first delete, Yes for the second.
        p.answerQuestion(false, "Garson kalıcı olarak silinecek! Onaylıyor musunuz?")
            .answerQuestion(true, "Garson kalıcı olarak silinecek! Onaylıyor musunuz?");
        ui::ScopedPrompter scope(p);
        TL_Garson list(dm(), w->folder());
        QVERIFY(dm().Q_Garson->locate("GARSON", "AYŞE"));
        QTest::mouseClick(list.btn_Sil, Qt::LeftButton);
        // After No, all three waiters remain.
        QCOMPARE(committed(w->mainDb(), "SELECT COUNT(*) FROM T_GARSON").toInt(), 3);
        QTest::mouseClick(list.btn_Sil, Qt::LeftButton);
        // After Yes, AYŞE is gone from the committed table that other workstations read.
        QCOMPARE(committed(w->mainDb(), "SELECT COUNT(*) FROM T_GARSON WHERE GARSON = 'AYŞE'").toInt(), 0);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    void windowsLook()
    {
        // Offscreen pictures of the windows, for a person to look at (SV_SHOTS=<folder>).
        const QString shots = qEnvironmentVariable("SV_SHOTS");
        if (shots.isEmpty())
            QSKIP("SV_SHOTS not set");
        // Table 2 is made occupied with an amount, so the picture shows a red, bold row with a
        // total.
        execCommitted(w->mainDb(), "INSERT INTO T_ADISYON (MASA_ID, ACIK_KAPALI, TURU_ID) VALUES (2, 2, 1)");
        execCommitted(w->mainDb(), "UPDATE T_MASA SET TUTAR = 1234.5 WHERE MASA_ID = 2");
        TL_Masa masa(dm(), w->folder());
        masa.show();
        QVERIFY(masa.grab().save(shots + "/TL_Masa.png"));
        dm().Q_Masa->locate("MASA_ID", 2);
        TF_Masa card(dm());
        // The title is set by hand so the picture shows the card as it looks when editing.
        card.setWindowTitle("Düzelt-Masa");
        card.show();
        QVERIFY(card.grab().save(shots + "/TF_Masa.png"));
        TL_Garson garson(dm(), w->folder());
        garson.show();
        QVERIFY(garson.grab().save(shots + "/TL_Garson.png"));
    }
};

QTEST_MAIN(TestDefinitions)
#include "tst_definitions.moc"
