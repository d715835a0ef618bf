// Line operations driven through the table panel's commands and their windows, on a demo
// restaurant: quantities, the quantity pad, kitchen remarks, line cancel and check cancel.
#include "platform/report/printing.h"
#include "platform/report/widgets/designerwindow.h"
#include "platform/report/widgets/previewwindow.h"
#include "platform/text/workstation.h"
#include "platform/ui/colors.h"
#include "platform/ui/scriptedprompter.h"
#include "tables/lineops.h"
#include "tables/registration.h"
#include "tables/u_F_EkStok.h"
#include "tables/u_F_Miktar.h"
#include "tables/u_L_Adisyon.h"
#include "tables/u_r_MutfakFisiYazdir.h"
#include "windowtest.h"
#include "panelterminal.h"

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QtTest>

using namespace sv;
using test::committed;
using test::whenModal;

namespace {

// Does nothing unless SV_SCREENSHOTS is set; otherwise shows the widget, lets pending events lay
// it out and paint, and saves "<name>.png" in that folder.
void shoot(QWidget* w, const QString& name)
{
    if (qEnvironmentVariableIsEmpty("SV_SCREENSHOTS"))
        return;
    w->show();
    QApplication::processEvents();
    w->grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/" + name + ".png");
}

}  // namespace

// Drives the table panel as a user would: each test gets a fresh scripted prompter, a terminal,
// and a panel built from freshly registered commands.
class TestLineOps : public QObject {
    Q_OBJECT
    windowkit::CommandRegistry commands;
    // The prompter must outlive the scope that installs it and the terminal that prompts through
    // it; cleanup destroys them in the reverse order.
    std::unique_ptr<ui::ScriptedPrompter> p;
    std::unique_ptr<ui::ScopedPrompter> scope;
    std::unique_ptr<test::PanelTerminal> t;

    data::Tdm& dm() { return t->dm(); }
    QVariant scalar(const QString& sql) { return t->own(sql); }
    int stokId(const char* name) { return t->stok(name); }
    // Clicks a panel button the user may use now.
    void click(const QString& name)
    {
        auto* b = t->panel->findChild<QAbstractButton*>(name);
        QVERIFY2(b && b->isEnabled(), qPrintable(name));
        // The button is looked up only for the check; the click itself goes through the terminal.
        t->click(name);
    }
    // Table 3 with one line of tea (no extras asked for).
    void teaOnTable3()
    {
        // "b_3" selects table 3 and "Stk_<STOK_ID>" adds that product; tea asks for no extras, so
        // no window opens.
        click("b_3");
        click(QStringLiteral("Stk_%1").arg(stokId("ÇAY")));
        QCOMPARE(dm().Q_Stok_Hareket->recordCount(), 1);
    }
    double quantity() { return dm().Q_Stok_Hareket->field("MIKTAR").asFloat(); }

private slots:
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void init()
    {
        p = std::make_unique<ui::ScriptedPrompter>();
        scope = std::make_unique<ui::ScopedPrompter>(*p);
        t = std::make_unique<test::PanelTerminal>(QString(), test::TerminalSetup{{}, "kasa1", true, false});
        // Emptied before registering, so commands from an earlier test's registration do not stay.
        commands = {};
        tables::registerCommands(commands);
        t->buildPanel(&commands);
    }
    void cleanup()
    {
        // Verified before teardown so an unmet or unexpected prompt is reported for the test that
        // caused it.
        QVERIFY2(p->ok(), qPrintable(p->report()));
        t.reset();
        scope.reset();
        p.reset();
    }

    // No right is bypassed through the order-line grid: states, keys, amounts and stamps are
    // never editable there; the discount only with the discount right.
    void gridEditsOnlyWhatTheUserMay()
    {
        // Each of these columns must be refused for the administrator, who holds every right.
        for (const char* column : {"IPTAL_ID", "SILME_ID", "ACIK_KAPALI", "ADISYON_ID", "SN", "STOK_ID", "MASA_ID", "TUTAR",
                                   "ISKONTO_TUTAR", "ARA_TUTAR", "YAZDIR_CIKAN", "YAZDIR_KALAN", "I_KULLANICI",
                                   "HABERLESME_ID", "SATIS_FIYATI", "MIKTAR"})
            QVERIFY2(!tables::lineColumnEditable(dm(), QLatin1String(column)), column);
        QVERIFY(tables::lineColumnEditable(dm(), "MUTFAK_ACIKLAMA"));
        // The discount is editable only while the user's PANEL_ISKONTO right holds; setting it to
        // "False" and posting takes the right away.
        QVERIFY(tables::lineColumnEditable(dm(), "ISKONTO"));  // the administrator has the right
        dm().Q_KullaniciHareket->edit();
        dm().Q_KullaniciHareket->field("PANEL_ISKONTO").setValue(QStringLiteral("False"));
        dm().Q_KullaniciHareket->post();
        QVERIFY(!tables::lineColumnEditable(dm(), "ISKONTO"));
        // a panel built for that user offers no discount cell either
        t->buildPanel(&commands);
        teaOnTable3();
        QTableView* view = t->panel->cxGrid1->view();
        for (const char* column : {"ISKONTO", "IPTAL_ID", "ARA_TUTAR"}) {
            // The cell's column is found by the field's index in the line dataset, as the grid's
            // model columns follow it.
            const QModelIndex cell = view->model()->index(0, dm().Q_Stok_Hareket->fieldIndex(QLatin1String(column)));
            QVERIFY2(!(view->model()->flags(cell) & Qt::ItemIsEditable), column);
        }
    }

    void quantityButtonsSetAddAndTake()
    {
        teaOnTable3();
        // ToolButton5 sets 2 and ToolButton10 sets 5 from any quantity, while ToolButton18 adds
        // one.
        click("ToolButton5");
        QCOMPARE(quantity(), 2.0);
        click("ToolButton10");  // sets, never adds
        QCOMPARE(quantity(), 5.0);
        // Tea costs 15 on this demo restaurant, so 5 units give 75.
        QCOMPARE(dm().Q_Stok_Hareket->field("ARA_TUTAR").asFloat(), 75.0);
        // TableButtons is zero-based, so index 2 is table 3; the caption carries the table total
        // after "|".
        QCOMPARE(t->panel->TableButtons[2]->caption(), QString("MASA 3 |75,00"));
        QCOMPARE(committed(t->w.mainDb(), "SELECT MIKTAR FROM T_STOK_HAREKET").toDouble(), 5.0);
        QCOMPARE(committed(t->w.mainDb(), "SELECT TUTAR FROM T_MASA WHERE MASA_ID = 3").toDouble(), 75.0);
        click("ToolButton18");
        QCOMPARE(quantity(), 6.0);

        // take one from 1 gives 0, then -1; the line stays with its amounts following
        click("ToolButton5");
        // One second of slack before now, compared later with the line's stored TARIH to show each
        // change stamps it anew.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        for (double expected : {1.0, 0.0, -1.0}) {
            click("ToolButton19");
            QCOMPARE(quantity(), expected);
            QCOMPARE(dm().Q_Stok_Hareket->field("ARA_TUTAR").asFloat(), 15.0 * expected);
        }
        QVERIFY(dm().Q_Stok_Hareket->field("TARIH").asDateTime() >= before);
        QCOMPARE(dm().Q_Stok_Hareket->recordCount(), 1);
        // A negative quantity makes the table total negative too: -1 × 15 shows as "-15,00".
        QCOMPARE(t->panel->TableButtons[2]->caption(), QString("MASA 3 |-15,00"));
        QCOMPARE(committed(t->w.mainDb(), "SELECT MIKTAR FROM T_STOK_HAREKET").toDouble(), -1.0);
    }

    void quantityPadSetsWhatIsTyped()
    {
        teaOnTable3();
        // The pad is opened through the panel command before each case, and a TF_Miktar is also
        // built directly so its keys can be clicked.
        click("ToolButton9");
        struct Case { QStringList keys; double expected; };
        const QList<Case> cases = {
            {{}, 1.0},                                      // an empty box is 1
            {{"btn_2", "btn_Virgul", "btn_5"}, 2.5},        // the workstation's separator
            {{"btn_9", "btn_Sil", "btn_1", "btn_0"}, 10.0}, // "SİL" empties the box
        };
        for (const Case& c : cases) {
            click("ToolButton9");
            TF_Miktar pad(dm(), t->panel.get());
            pad.show();
            for (const QString& k : c.keys)
                QTest::mouseClick(pad.findChild<QAbstractButton*>(k), Qt::LeftButton);
            QTest::mouseClick(pad.btn_Tamam, Qt::LeftButton);
            QCOMPARE(quantity(), c.expected);
            QCOMPARE(pad.result(), int(QDialog::Accepted));
        }
        // The last case's 10 is what was committed.
        QCOMPARE(committed(t->w.mainDb(), "SELECT MIKTAR FROM T_STOK_HAREKET").toDouble(), 10.0);

        // Enter in the box stores; text that is no number is refused and the pad stays open
        TF_Miktar pad(dm(), t->panel.get());
        pad.show();
        shoot(&pad, "F_Miktar");
        pad.edt_Miktar->setText("3,5");
        // Return in the box stores like Tamam: "3,5" under the Turkish locale is 3.5.
        QTest::keyClick(pad.edt_Miktar, Qt::Key_Return);
        QCOMPARE(quantity(), 3.5);
        TF_Miktar bad(dm(), t->panel.get());
        bad.show();
        bad.edt_Miktar->setText("2,5,");
        // "2,5," is not a number: an error is shown, the pad stays open and the quantity stays
        // 3.5.
        p->expectError();
        QTest::mouseClick(bad.btn_Tamam, Qt::LeftButton);
        QVERIFY(bad.isVisible());
        QCOMPARE(quantity(), 3.5);
        // "Çıkış" leaves the line as it was
        bad.edt_Miktar->setText("7");
        // Leaving with Çıkış discards the typed 7.
        QTest::mouseClick(bad.btn_Cikis, Qt::LeftButton);
        QCOMPARE(quantity(), 3.5);
    }

    void padCommandOpensThePadOnTheCurrentLine()
    {
        teaOnTable3();
        // The handler is registered before the click because the command opens the pad modally and
        // the click returns only after the pad closes.
        whenModal<TF_Miktar>([](TF_Miktar* pad) {
            QTest::mouseClick(pad->findChild<QAbstractButton*>("btn_6"), Qt::LeftButton);
            QTest::mouseClick(pad->btn_Tamam, Qt::LeftButton);
        });
        click("toSayac");
        QCOMPARE(quantity(), 6.0);
    }

    void extrasWindowWritesTheRemark()
    {
        teaOnTable3();
        // Maps a remark's text to its T_EK_STOK SN, the key setTicked takes.
        auto sn = [&](const char* text) {
            return scalar(QStringLiteral("SELECT SN FROM T_EK_STOK WHERE ACIKLAMA = '%1'").arg(QString::fromUtf8(text))).toInt();
        };
        struct Case { QList<const char*> ticks; const char* button; QString expected; };
        // Var joins the ticked remarks with ", " and adds " var"; with nothing ticked only " var"
        // remains; Yok adds " yok"; Tumu ignores the ticks and gives " tümü..".
        const QList<Case> cases = {
            {{"SOĞANSIZ", "ACILI"}, "btn_Var", "SOĞANSIZ, ACILI var"},
            {{}, "btn_Var", " var"},
            {{"AZ PİŞMİŞ"}, "btn_Yok", "AZ PİŞMİŞ yok"},
            {{"ACILI"}, "btn_Tumu", " tümü.."},
        };
        for (const Case& c : cases) {
            TF_EkStok window(dm(), t->panel.get());
            window.show();
            for (const char* t : c.ticks)
                window.setTicked(sn(t), true);
            QTest::mouseClick(window.findChild<QAbstractButton*>(QLatin1String(c.button)), Qt::LeftButton);
            QCOMPARE(dm().Q_Stok_Hareket->field("MUTFAK_ACIKLAMA").asString(), c.expected);
            QCOMPARE(committed(t->w.mainDb(), "SELECT MUTFAK_ACIKLAMA FROM T_STOK_HAREKET").toString(), c.expected);
        }
        // a touch on a remark ticks it, a second one unticks it
        TF_EkStok window(dm(), t->panel.get());
        window.show();
        // Clicks the centre of the ACIKLAMA cell in the given row; rows 1, 2 and 2 leave row 1
        // ticked and row 2 unticked, which is ACILI.
        auto touch = [&](int row) {
            const QModelIndex at = window.cxGrid1->model()->index(row, dm().Q_EkMenu->fieldIndex("ACIKLAMA"));
            QTest::mouseClick(window.cxGrid1->viewport(), Qt::LeftButton, {}, window.cxGrid1->visualRect(at).center());
        };
        touch(1);
        touch(2);
        touch(2);
        shoot(&window, "F_EkStok");
        QCOMPARE(window.tickedRemarks(), QStringList{"ACILI"});
        QTest::mouseClick(window.btn_Var, Qt::LeftButton);
        QCOMPARE(dm().Q_Stok_Hareket->field("MUTFAK_ACIKLAMA").asString(), QString("ACILI var"));
        // Pressing Var also closes the extras dataset.
        QVERIFY(!dm().Q_EkMenu->isActive());

        // "Ek Menü Temizle" clears it without asking
        t->panel->runCommand("po_EkMenuTemizle");
        // No question is scripted, so the clear must happen without one, leaving NULL in the
        // dataset and in the committed row.
        QVERIFY(dm().Q_Stok_Hareket->field("MUTFAK_ACIKLAMA").isNull());
        QVERIFY(committed(t->w.mainDb(), "SELECT MUTFAK_ACIKLAMA FROM T_STOK_HAREKET").isNull());
    }

    // A remark longer than its column is cut in its list, keeping what decides its meaning.
    void longRemarkIsCutNotRefused()
    {
        teaOnTable3();
        QStringList many;
        // Fifteen "MALZEME i" items together exceed the column, so the remark must be cut.
        for (int i = 0; i < 15; ++i)
            many << QStringLiteral("MALZEME %1").arg(i);
        const QString yok = tables::extrasRemark(many, tables::Extras::Yok);
        // Cut to exactly the column size, keeping the first items and the closing " yok".
        QCOMPARE(yok.size(), tables::kMutfakAciklamaSize);
        QVERIFY(yok.endsWith(" yok"));
        QVERIFY(yok.startsWith("MALZEME 0, MALZEME 1, "));
        QCOMPARE(tables::extrasRemark({"A", "B"}, tables::Extras::Var), QString("A, B var"));
        QVERIFY(tables::setKitchenRemark(dm(), yok));
        QCOMPARE(committed(t->w.mainDb(), "SELECT MUTFAK_ACIKLAMA FROM T_STOK_HAREKET").toString(), yok);
    }

    // The ticks are the window's: another terminal opening its extras window clears nothing,
    // and the shared list is not written by ticking.
    void ticksBelongToTheWindow()
    {
        teaOnTable3();
        // One shared row is marked beforehand to show a new window ignores what the rows hold.
        dm().IBTransaction1.execute("UPDATE T_EK_STOK SET VAR_YOK = 'True' WHERE ACIKLAMA = 'ACISIZ'");
        dm().commitMain();
        TF_EkStok mine(dm(), t->panel.get());
        mine.show();
        QVERIFY(mine.tickedRemarks().isEmpty());  // a new choice, whatever the rows hold
        mine.setTicked(scalar("SELECT SN FROM T_EK_STOK WHERE ACIKLAMA = 'SOĞANSIZ'").toInt(), true);
        {
            // Another workstation opens and closes its own extras window while mine has a tick.
            test::Workstation other(t->w.mainDb());
            TF_EkStok theirs(other.dm());
            theirs.show();
            theirs.close();
        }
        QTest::mouseClick(mine.btn_Yok, Qt::LeftButton);
        QCOMPARE(dm().Q_Stok_Hareket->field("MUTFAK_ACIKLAMA").asString(), QString("SOĞANSIZ yok"));
        // Still only the one marked row: ticking wrote nothing to the shared list and the other
        // window reset nothing.
        QCOMPARE(committed(t->w.mainDb(), "SELECT COUNT(*) FROM T_EK_STOK WHERE VAR_YOK = 'True'").toInt(), 1);
    }

    void extrasListIsEdited()
    {
        teaOnTable3();
        TF_EkStok window(dm(), t->panel.get());
        window.show();
        const int before = dm().Q_EkMenu->recordCount();
        auto count = [&] { return committed(t->w.mainDb(), "SELECT COUNT(*) FROM T_EK_STOK").toInt(); };
        // The answer is scripted with the prompt text it is expected to come with.
        p->answerInput("KETÇAPSIZ", "Ek Menü : ");
        QTest::mouseClick(window.btn_Yeni, Qt::LeftButton);
        QCOMPARE(count(), before + 1);
        // An empty answer adds no row.
        p->answerInput(QString(), "Ek Menü : ");  // empty: no row
        QTest::mouseClick(window.btn_Yeni, Qt::LeftButton);
        // 41 characters exceed the column: the error message is shown, no row is added and the
        // dataset is not left in edit.
        p->answerInput(QString(41, 'X')).expectMessage("Hata oluştu");  // longer than the column
        QTest::mouseClick(window.btn_Yeni, Qt::LeftButton);
        QCOMPARE(count(), before + 1);
        QCOMPARE(dm().Q_EkMenu->recordCount(), before + 1);
        QVERIFY(!dm().Q_EkMenu->isEditing());

        dm().Q_EkMenu->locate("ACIKLAMA", "KETÇAPSIZ");
        p->answerInput("MAYONEZSİZ");
        // Düzelt renames the current row with the scripted answer.
        QTest::mouseClick(window.btn_Duzelt, Qt::LeftButton);
        QCOMPARE(committed(t->w.mainDb(), "SELECT COUNT(*) FROM T_EK_STOK WHERE ACIKLAMA = 'MAYONEZSİZ'").toInt(), 1);

        window.setTicked(dm().Q_EkMenu->field("SN").asInteger(), true);
        // Sil removes the ticked rows only after a yes: the no leaves the count, the yes removes
        // the row and clears its tick.
        p->answerQuestion(false, "Silinecek! Onaylıyor musunuz?");
        QTest::mouseClick(window.btn_Sil, Qt::LeftButton);
        QCOMPARE(count(), before + 1);
        p->answerQuestion(true, "Silinecek! Onaylıyor musunuz?");
        QTest::mouseClick(window.btn_Sil, Qt::LeftButton);
        QCOMPARE(count(), before);
        QVERIFY(window.tickedRemarks().isEmpty());
    }

    // A product that asks for extras opens the extras window after it is added.
    void newLineAskingForExtrasOpensTheWindow()
    {
        click("b_4");
        whenModal<TF_EkStok>([](TF_EkStok* window) {
            // Ticks the first row by the value in its first column, then presses Var; the expected
            // remark shows that row is SOĞANSIZ.
            window->setTicked(window->findChild<QTableView*>("cxGrid1")->model()->index(0, 0).data().toInt(), true);
            QTest::mouseClick(window->btn_Var, Qt::LeftButton);
        });
        // The extras window opens only after the line is added, so the remark lands on the new
        // kebab line.
        click(QStringLiteral("Stk_%1").arg(stokId("ADANA KEBAP")));
        QCOMPARE(dm().Q_Stok_Hareket->field("STOK_ADI").asString(), QString("ADANA KEBAP"));
        QCOMPARE(dm().Q_Stok_Hareket->field("MUTFAK_ACIKLAMA").asString(), QString("SOĞANSIZ var"));
    }

    void lineCancelKeepsTheCheckOpenAndTheTotalFollows()
    {
        teaOnTable3();
        click(QStringLiteral("Stk_%1").arg(stokId("KÜNEFE")));
        QCOMPARE(dm().Q_Stok_Hareket->recordCount(), 2);
        const int kunefe = dm().Q_Stok_Hareket->field("SN").asInteger();

        // Answering no leaves both lines.
        p->answerQuestion(false, "Adisyon hareket iptal edilecek! Onaylıyor musunuz?");
        t->panel->runCommand("po_iAdisyonHareket");
        QCOMPARE(dm().Q_Stok_Hareket->recordCount(), 2);

        p->answerQuestion(true, "Adisyon hareket iptal edilecek! Onaylıyor musunuz?");
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        t->panel->runCommand("po_iAdisyonHareket");
        // After the yes the cancelled line leaves the dataset and the total drops to the tea's 15.
        QCOMPARE(dm().Q_Stok_Hareket->recordCount(), 1);
        QCOMPARE(dm().qry_Sum->field("T_ARA_TUTAR").asFloat(), 15.0);
        QCOMPARE(t->panel->TableButtons[2]->caption(), QString("MASA 3 |15,00"));
        {
            fb::Connection c;
            c.open(t->w.mainDb(), test::credentials());
            // A separate connection reads the committed row; this local t shadows the member t
            // inside the block.
            fb::Transaction t(c);
            fb::Statement row(t, "SELECT IPTAL_ID, ACIK_KAPALI, MASA_ID, I_KULLANICI, E_KULLANICI, TARIH "
                                 "FROM T_STOK_HAREKET WHERE SN = :SN");
            row.setParameter("SN", kunefe);
            row.open();
            QVERIFY(row.fetch());
            // The cancelled row stays in the table: IPTAL_ID 2, ACIK_KAPALI 1, still on table 3,
            // with the logged-in user as canceller and a new stamp.
            QCOMPARE(row.value(0).toInt(), 2);
            QCOMPARE(row.value(1).toInt(), 1);
            QCOMPARE(row.value(2).toInt(), 3);
            QCOMPARE(row.value(3).toString(), QString("admin"));  // the user logged in
            QCOMPARE(row.value(4).toString(), QString("admin"));
            QVERIFY(row.value(5).toDateTime() >= before);
        }

        // the only line goes by the Delete key: the check stays open with a total of 0
        p->answerQuestion(true, "Adisyon hareket iptal edilecek! Onaylıyor musunuz?");
        // Delete asks the same question as the command and cancels the current line.
        QTest::keyClick(t->panel.get(), Qt::Key_Delete);
        QVERIFY(dm().Q_Stok_Hareket->isEmpty());
        // The check outlives its last line: still one check, the caption shows 0,00, the table's
        // TUTAR is NULL and its ACIK_KAPALI is 2.
        QCOMPARE(dm().Q_Adisyon->recordCount(), 1);
        QCOMPARE(t->panel->TableButtons[2]->caption(), QString("MASA 3 |0,00"));
        QVERIFY(committed(t->w.mainDb(), "SELECT TUTAR FROM T_MASA WHERE MASA_ID = 3").isNull());
        QCOMPARE(committed(t->w.mainDb(), "SELECT ACIK_KAPALI FROM T_MASA WHERE MASA_ID = 3").toInt(), 2);

        // with no line left the line commands change nothing
        const QVariant counter = scalar("SELECT TT FROM STOK_HAREKET_COUNT");
        // Each command is run even though no line is left; the committed counter must not move.
        for (const char* c : {"ToolButton6", "ToolButton18", "ToolButton19", "po_EkMenuTemizle", "po_iAdisyonHareket"})
            t->panel->runCommand(QLatin1String(c));
        QCOMPARE(scalar("SELECT TT FROM STOK_HAREKET_COUNT"), counter);
        QVERIFY(dm().Q_Stok_Hareket->isEmpty());
    }

    void checkCancelFreesTheTableAndLeavesTheLines()
    {
        teaOnTable3();
        click("ToolButton6");
        // what the program writes on lines (closing them with the check is the database's rule)
        const QString lines = "SELECT LIST(SN || ':' || MIKTAR || ':' || IPTAL_ID || ':' || COALESCE(I_KULLANICI, '-') "
                              "|| ':' || COALESCE(TARIH, '-'), ',') FROM T_STOK_HAREKET";
        const QVariant linesBefore = scalar(lines);
        const int check = dm().Q_Adisyon->field("ADISYON_ID").asInteger();

        // The no keeps the check; the yes empties the check and line datasets and frees table 3.
        p->answerQuestion(false, "Adisyon iptal edilecek! Onaylıyor musunuz?");
        click("btn_BaslikIptal");
        QCOMPARE(dm().Q_Adisyon->recordCount(), 1);

        p->answerQuestion(true, "Adisyon iptal edilecek! Onaylıyor musunuz?");
        click("btn_BaslikIptal");
        QVERIFY(dm().Q_Adisyon->isEmpty());
        QVERIFY(dm().Q_Stok_Hareket->isEmpty());
        QCOMPARE(dm().Q_Masa->field("ACIK_KAPALI").asInteger(), 1);
        auto* b3 = t->panel->TableButtons[2];
        QCOMPARE(b3->caption(), QString("MASA 3"));
        // The freed table button takes the open-table colour from T_Dokunmatik, converted from its
        // stored Windows colour.
        QCOMPARE(b3->backgroundColor(), ui::colorFromWindows(dm().T_Dokunmatik->field("MASA_ACIK_RENK").asInteger()));
        const QString row = QStringLiteral("SELECT ACIK_KAPALI || ':' || IPTAL_ID || ':' || I_KULLANICI FROM T_ADISYON "
                                           "WHERE ADISYON_ID = %1").arg(check);
        // The committed check row is ACIK_KAPALI 1, IPTAL_ID 2 and the terminal's user "kasa1".
        QCOMPARE(committed(t->w.mainDb(), row).toString(), QString("1:2:kasa1"));
        QCOMPARE(committed(t->w.mainDb(), lines), linesBefore);
    }

    // A check another terminal closed meanwhile is not cancelled over it.
    // The order-line grid: what the database keeps and the price, quantity and name refuse an
    // edit in place; another column typed in place is stored like any line change, and refused
    // once the check was closed elsewhere.
    void gridEditsAreStoredLikeLineChanges()
    {
        teaOnTable3();
        QAbstractItemModel* model = t->panel->cxGrid1->view()->model();
        auto cell = [&](const char* field) {
            return model->index(0, dm().Q_Stok_Hareket->fieldIndex(QLatin1String(field)));
        };
        // These columns must refuse an edit in place, and setData on MIKTAR must return false.
        for (const char* fixed : {"MIKTAR", "SATIS_FIYATI", "STOK_ADI", "TUTAR", "ARA_TUTAR", "YAZDIR_KALAN", "SN"})
            QVERIFY2(!(model->flags(cell(fixed)) & Qt::ItemIsEditable), fixed);
        QVERIFY(!model->setData(cell("MIKTAR"), "5", Qt::EditRole));
        // An allowed cell edit is posted and committed at once, leaving the dataset in Browse.
        QVERIFY(model->setData(cell("MUTFAK_ACIKLAMA"), QStringLiteral("AZ ŞEKERLİ"), Qt::EditRole));
        QCOMPARE(dm().Q_Stok_Hareket->state(), ds::State::Browse);
        const QString remark = "SELECT MUTFAK_ACIKLAMA FROM T_STOK_HAREKET";
        QCOMPARE(committed(t->w.mainDb(), remark).toString(), QString("AZ ŞEKERLİ"));

        // Closes the check from outside; the next cell edit must show "Adisyon Kapalı", return the
        // dataset to Browse and leave the stored remark.
        test::execCommitted(t->w.mainDb(), "UPDATE T_ADISYON SET ACIK_KAPALI = 1");
        p->expectError("Adisyon Kapalı");
        model->setData(cell("MUTFAK_ACIKLAMA"), QStringLiteral("SADE"), Qt::EditRole);
        QCOMPARE(dm().Q_Stok_Hareket->state(), ds::State::Browse);
        QCOMPARE(committed(t->w.mainDb(), remark).toString(), QString("AZ ŞEKERLİ"));
        // The database itself refuses changing a line of the closed check.
        QVERIFY_THROWS_EXCEPTION(fb::Error, test::execCommitted(t->w.mainDb(), "UPDATE T_STOK_HAREKET SET ISKONTO = 10"));
    }

    void checkCancelOfACheckClosedElsewhere()
    {
        teaOnTable3();
        const int check = dm().Q_Adisyon->field("ADISYON_ID").asInteger();
        {
            test::Workstation other(t->w.mainDb());
            // The other workstation closes the check and commits before this terminal reads
            // anything again.
            other->IBTransaction1.execute(QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = 1, S_KULLANICI = 'garson' "
                                                         "WHERE ADISYON_ID = %1").arg(check));
            other->commitMain();
        }
        QCOMPARE(dm().Q_Adisyon->recordCount(), 1);  // not read again yet
        // The confirmation is answered yes, then the "Adisyon Kapalı" message is expected with the
        // title "hata".
        p->answerQuestion(true, "Adisyon iptal edilecek! Onaylıyor musunuz?").expectMessage("Adisyon Kapalı");
        click("btn_BaslikIptal");
        QCOMPARE(p->shown().last().title, QString("hata"));
        QVERIFY(dm().Q_Adisyon->isEmpty());  // re-read
        QCOMPARE(t->panel->TableButtons[2]->caption(), QString("MASA 3"));
        const QString row = QStringLiteral("SELECT IPTAL_ID || ':' || COALESCE(I_KULLANICI, '-') FROM T_ADISYON "
                                           "WHERE ADISYON_ID = %1").arg(check);
        // The check keeps IPTAL_ID 1 and no canceller: the cancel was not written over the close.
        QCOMPARE(committed(t->w.mainDb(), row).toString(), QString("1:-"));
    }

    // The panel's printing commands: each receipt on its printer, the kitchen ticket through its
    // window; preview and design show the check and mark nothing; a missing template is an error.
    void printingCommandsOfThePanel()
    {
        QDir().mkpath(t->w.folder() + "/rapor");
        for (const QString& f : QDir(SV_TEMPLATES).entryList({"*.xml"}))
            QVERIFY(QFile::copy(QStringLiteral(SV_TEMPLATES "/") + f, t->w.folder() + "/rapor/" + f));
        // The capture sink is a local object, so the default sink is cleared before the test
        // returns.
        report::CapturePrintSink sink({"KASA", "MUTFAK", "PAKET"});
        report::setDefaultPrintSink(&sink);
        t->w.setAyar("YAZICI_1", "KASA");
        t->w.setAyar("YAZICI_2", "MUTFAK");
        t->w.setAyar("YAZICI_3", "PAKET");
        teaOnTable3();
        const QString sent = "SELECT COALESCE(YAZDIR_CIKAN, 0) FROM T_STOK_HAREKET";

        // ToolButton16 prints the Adisyon receipt to KASA and ToolButton3 the package receipt to
        // PAKET.
        click("ToolButton16");
        click("ToolButton3");
        QCOMPARE(sink.jobs.size(), size_t(2));
        QCOMPARE(sink.jobs[0].printer, QString("KASA"));
        QCOMPARE(sink.jobs[1].printer, QString("PAKET"));
        QVERIFY(sink.jobs[1].text.contains("ÇAY"));

        bool found = false;
        QString printer, shown;
        // The handler is set before the command because the preview runs modally; it searches the
        // text, records the printer chosen first, and rejects.
        whenModal<report::PreviewWindow>([&](report::PreviewWindow* preview) {
            found = preview->findNext("ÇAY");
            printer = preview->printer();  // the kitchen's printer comes first
            preview->reject();
        });
        t->panel->runCommand("po_OnizleMutfak");
        QVERIFY(found);
        QCOMPARE(printer, QString("MUTFAK"));
        whenModal<report::DesignerWindow>([&shown](report::DesignerWindow* designer) {
            shown = designer->findChild<QLabel*>("lbl_Yazici")->text();
            designer->close();
        });
        t->panel->runCommand("po_DizaynMutfak");
        QVERIFY2(shown.contains("MUTFAK"), qPrintable(shown));
        // Preview and design marked nothing: no line has a sent count yet.
        QCOMPARE(committed(t->w.mainDb(), sent).toDouble(), 0.0);

        whenModal<Tr_MutfakFisiYazdir>([](Tr_MutfakFisiYazdir* window) {
            QTest::mouseClick(window->btn_Yazdir, Qt::LeftButton);
        });
        // ToolButton17 opens the ticket window modally; printing there sends to MUTFAK and marks
        // the tea as sent once.
        click("ToolButton17");
        QCOMPARE(sink.jobs.back().printer, QString("MUTFAK"));
        QCOMPARE(committed(t->w.mainDb(), sent).toDouble(), 1.0);

        QVERIFY(QFile::remove(t->w.folder() + "/rapor/adisyonfisi.xml"));
        // Three errors are scripted: printing, previewing and designing without the Adisyon
        // template each report one.
        p->expectError().expectError().expectError();
        click("ToolButton16");
        for (const char* item : {"po_OnizleAdisyon", "po_DizaynAdisyon"})  // as the menu runs them
            t->panel->findChild<QAction*>(QLatin1String(item))->trigger();
        // Still three jobs: none of the failing commands reached the sink.
        QCOMPARE(sink.jobs.size(), size_t(3));
        report::setDefaultPrintSink(nullptr);
    }
};

QTEST_MAIN(TestLineOps)
#include "tst_lineops.moc"
