// The table panel and order entry, driven through their buttons on a demo restaurant.
#include "platform/text/workstation.h"
#include "program.h"
#include "platform/ui/colors.h"
#include "platform/ui/scriptedprompter.h"
#include "data/u_Degiskenler.h"
#include "data/unitofwork.h"
#include "tables/kitchen.h"
#include "tables/lineops.h"
#include "tables/orderentry.h"
#include "tables/stations.h"
#include "tables/u_F_Garson.h"
#include "tables/registration.h"
#include "tables/u_L_Adisyon.h"
#include "panelterminal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTextCursor>
#include <QToolButton>
#include <QtTest>

using namespace sv;
using test::committed;

namespace {

// Reads one value through this workstation's own main transaction, so it also sees rows this
// workstation wrote but has not committed; the tests pass `committed` the main database instead.
QVariant scalar(data::Tdm& dm, const QString& sql) { return dm.IBTransaction1.selectValue(sql); }

}  // namespace

class TestPanel : public QObject {
    Q_OBJECT
    std::unique_ptr<ui::ScriptedPrompter> p;
    // Built from *p, so cleanup resets it before p; the terminal goes first of all, while the
    // prompter is still in place.
    std::unique_ptr<ui::ScopedPrompter> scope;
    std::unique_ptr<test::PanelTerminal> t;

    data::Tdm& dm() { return t->dm(); }
    void click(const QString& name) { t->click(name); }
    void typeSearch(const QString& text)
    {
        // Sends one KeyPress per character straight to the search box, with no key code and the
        // character as its text, so the box reacts to each letter as if typed; no release events
        // are sent.
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(t->panel->edt_StokAra, &press);
        }
    }
    // every control of the program, none wired unless the test wires it
    const windowkit::CommandRegistry declared = program::declaredCommands();
    // With no registry given, the panel gets the declared one, where no control does anything
    // unless the test sets it. Tests that need real behaviour pass their own registry.
    void buildPanel(const windowkit::CommandRegistry* commands = nullptr) { t->buildPanel(commands ? commands : &declared); }

private slots:
    // The Turkish locale is why prices read "15,00" and why a typed "i" upper-cases to "İ" in the
    // search test.
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    // Each test gets a fresh prompter, scope and terminal, so message expectations and database
    // state never carry over between tests.
    void init()
    {
        p = std::make_unique<ui::ScriptedPrompter>();
        scope = std::make_unique<ui::ScopedPrompter>(*p);
        t = std::make_unique<test::PanelTerminal>(QString(), test::TerminalSetup{{}, "admin", true, false});
    }
    // Fails the test when the scripted prompter's expectations were not met, with its report as
    // the message; the objects are then torn down in reverse order of creation.
    void cleanup()
    {
        QVERIFY2(p->ok(), qPrintable(p->report()));
        t.reset();
        scope.reset();
        p.reset();
    }

    void buttonsFlowInRowsAndColumns()
    {
        using tables::flowInRows;
        // 1000 wide with 100-wide buttons gives ten per row, rows 80 apart. Index 10 starts the
        // second row at y 80, and index 24 is row 2, column 4: (400, 160).
        auto rows = flowInRows(25, 1000, 100, 80);
        QCOMPARE(rows[9], QPoint(900, 0));
        QCOMPARE(rows[10], QPoint(0, 80));
        QCOMPARE(rows[20], QPoint(0, 160));
        QCOMPARE(rows[24], QPoint(400, 160));
        auto narrow = flowInRows(3, 50, 100, 80);  // every table on a row of its own
        QCOMPARE(narrow, (std::vector<QPoint>{{0, 0}, {0, 80}, {0, 160}}));
        // A height of 130 fits two 60-high groups per column, and columns are 150 apart, so the
        // fifth group starts the third column at x 300.
        auto cols = tables::flowInColumns(5, 130, 150, 60);  // two groups per column
        QCOMPARE(cols, (std::vector<QPoint>{{0, 0}, {0, 60}, {150, 0}, {150, 60}, {300, 0}}));
        // Even when the height is below one group's 60, each group still gets a slot, one per
        // column.
        auto tooShort = tables::flowInColumns(2, 40, 150, 60);  // each group in its own column
        QCOMPARE(tooShort, (std::vector<QPoint>{{0, 0}, {150, 0}}));
    }

    void buildingPutsEveryTableGroupAndProductInItsSlot()
    {
        // Table buttons are indexed by MASA_ID minus one. Removing table 5 leaves slot 4 empty,
        // and table 6 must then sit one button width right of table 4, so the gap takes no place
        // on screen.
        dm().IBTransaction1.execute("DELETE FROM T_MASA WHERE MASA_ID = 5");  // a gap in the numbers
        dm().commitMain();
        buildPanel();
        QCOMPARE(t->panel->TableButtons[0]->caption(), QString("MASA 1"));
        QVERIFY(!t->panel->TableButtons[4]);
        QCOMPARE(t->panel->TableButtons[5]->pos(), t->panel->TableButtons[3]->pos() + QPoint(dm().dokunmatik("MASA_W").toInt(), 0));
        // Table buttons are named "b_" plus the table id, so "b_12" is the twelfth slot.
        QCOMPARE(t->panel->findChild<QAbstractButton*>("b_12"), t->panel->TableButtons[11]);
        QVERIFY(t->panel->findChild<QAbstractButton*>("Grb_1"));
        // Product buttons are named "Stk_" plus STOK_ID, and their caption is the name, a dash and
        // the price in the workstation's locale.
        auto* tea = t->panel->findChild<ui::TouchButton*>(QStringLiteral("Stk_%1").arg(
            scalar(dm(), "SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = 'ÇAY'").toInt()));
        QVERIFY(tea);
        QCOMPARE(tea->caption(), QString("ÇAY-15,00"));
        // the walk ends on the last table, which is the selected one
        QCOMPARE(dm().Q_Masa->field("MASA_ID").asInteger(), 20);
        // exactly one product page shows: the first group's
        int visible = 0;
        // Empty page slots count as hidden.
        for (QWidget* page : t->panel->GroupPanels)
            visible += page && page->isVisible();
        QCOMPARE(visible, 1);
        // Only when SV_SCREENSHOTS is set, the panel is drawn at 1024x768 and saved as panel.png
        // in that folder.
        if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS")) {
            t->panel->resize(1024, 768);
            QApplication::processEvents();
            t->panel->grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/panel.png");
        }
    }

    void selectingATableWritesNothing()
    {
        buildPanel();
        // STOK_HAREKET_COUNT is the change counter. COALESCE reads a missing TT as 0, so the
        // before and after values compare even on an empty table.
        const qint64 counter = scalar(dm(), "SELECT COALESCE(TT, 0) FROM STOK_HAREKET_COUNT").toLongLong();
        click("b_3");
        QCOMPARE(dm().Q_Masa->field("MASA_ID").asInteger(), 3);
        QCOMPARE(t->panel->cxDBLabel3->text(), QString("MASA 3"));
        QVERIFY(dm().Q_Adisyon->isEmpty());
        QCOMPARE(scalar(dm(), "SELECT COUNT(*) FROM T_ADISYON").toInt(), 0);
        QCOMPARE(scalar(dm(), "SELECT COALESCE(TT, 0) FROM STOK_HAREKET_COUNT").toLongLong(), counter);
        // commands on a free table are refused with the table of messages
        t->panel->setCommand("btn_Nakit", [] { QFAIL("ran on a free table"); });
        t->panel->setCommand("ToolButton26", [] { QFAIL("ran on a free table"); });
        // The two commands refuse with different texts, expected in this order, one per runCommand
        // call.
        p->expectMessage("Adisyon Kapalı!").expectMessage("Adisyon Kapalı");
        t->panel->runCommand("btn_Nakit");
        t->panel->runCommand("ToolButton26");
    }

    void firstProductOpensTheCheckAndPaintsTheTable()
    {
        buildPanel();
        click("b_3");
        const int tea = scalar(dm(), "SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = 'ÇAY'").toInt();
        click(QStringLiteral("Stk_%1").arg(tea));
        // The first product on a free table creates the check, stamps the table's opening time and
        // adds one line.
        QCOMPARE(dm().Q_Adisyon->recordCount(), 1);
        QVERIFY(dm().Q_Masa->field("ACILIS_TARIHI").asDateTime().isValid());
        QCOMPARE(dm().Q_Stok_Hareket->recordCount(), 1);
        auto* b3 = t->panel->TableButtons[2];
        // The caption becomes the table name, " |" and the check total; one tea at 15,00 gives
        // "MASA 3 |15,00".
        QCOMPARE(b3->caption(), QString("MASA 3 |15,00"));
        // The occupied colour is MASA_KAPALI_RENK from the touch settings, stored as a Windows
        // colour value and converted for comparison.
        QCOMPARE(b3->backgroundColor(), ui::colorFromWindows(dm().T_Dokunmatik->field("MASA_KAPALI_RENK").asInteger()));
        QCOMPARE(t->panel->cxDBLabel1->text(), QString("15,00"));
        // Queried through the main database, this checks that the line was committed with its
        // check id, not just held in this workstation's transaction.
        QCOMPARE(committed(t->w.mainDb(), "SELECT COUNT(*) FROM T_STOK_HAREKET WHERE ADISYON_ID IS NOT NULL").toInt(), 1);
    }

    // A table whose kitchen tickets are all bumped "Hazır" on a display (here by another
    // workstation) turns green with " | HAZIR" at the panel's next change check; a new ticket
    // sent for it takes the mark away at once.
    void readyOrderMarksItsTable()
    {
        // the kitchen's share is shown on its display, not printed
        dm().IBTransaction1.execute("UPDATE T_ISTASYON SET EKRAN = 'True' WHERE ISTASYON_ID = 1");
        // Committed before buildPanel so the panel reads station 1 as a display station.
        dm().commitMain();
        buildPanel();
        click("b_3");
        const int tea = scalar(dm(), "SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = 'ÇAY'").toInt();
        click(QStringLiteral("Stk_%1").arg(tea));
        auto* b3 = t->panel->TableButtons[2];
        const QColor occupied = ui::colorFromWindows(dm().T_Dokunmatik->field("MASA_KAPALI_RENK").asInteger());
        const QColor ready = ui::colorFromWindows(tables::kReadyColour);
        QVERIFY(ready != occupied);
        // The kitchen ticket template is looked up in the workstation's rapor folder, so it is
        // copied there before anything is sent.
        QVERIFY(QDir().mkpath(t->w.folder() + "/rapor"));
        QVERIFY(QFile::copy(QStringLiteral(SV_TEMPLATES "/mutfakfisi.xml"), t->w.folder() + "/rapor/mutfakfisi.xml"));
        // Sending the ticket alone changes neither the caption nor the colour; only a bump does.
        QCOMPARE(tables::printKitchenTicket(dm()), 1);
        QCOMPARE(b3->caption(), QString("MASA 3 |15,00"));
        QCOMPARE(b3->backgroundColor(), occupied);

        data::Tdegiskenler state(dm(), t->work);
        // Another workstation on the same database makes the change, signals it and commits. The
        // panel can only learn of it by reading the change counter on its next check.
        auto bumpElsewhere = [this](const char* sql) {
            test::Workstation other(t->w.mainDb());
            other->IBTransaction1.execute(QString::fromLatin1(sql));
            tables::noticeTicketsChanged(other.dm());
            other->commitMain();
        };
        bumpElsewhere("UPDATE T_MUTFAK_FIS SET HAZIR_TARIHI = CURRENT_TIMESTAMP");
        // HareketKontrol is the change check the panel relies on; it must report that the counter
        // moved, and the panel is repainted by then.
        QVERIFY(state.HareketKontrol());  // the bump moved the change counter
        QCOMPARE(b3->caption(), QString("MASA 3 |15,00 | HAZIR"));
        QCOMPARE(b3->backgroundColor(), ready);
        QCOMPARE(t->panel->TableButtons[3]->caption(), QString("MASA 4"));  // the others as they were

        // Clearing HAZIR_TARIHI undoes the bump, and the colour goes back to occupied on the next
        // check.
        bumpElsewhere("UPDATE T_MUTFAK_FIS SET HAZIR_TARIHI = NULL");  // "Geri Al"
        QVERIFY(state.HareketKontrol());
        QCOMPARE(b3->backgroundColor(), occupied);
        bumpElsewhere("UPDATE T_MUTFAK_FIS SET HAZIR_TARIHI = CURRENT_TIMESTAMP");
        QVERIFY(state.HareketKontrol());
        QCOMPARE(b3->backgroundColor(), ready);

        // another tea: still ready until it is sent; sent, the table waits for the kitchen again
        click(QStringLiteral("Stk_%1").arg(tea));
        // Two teas at 15,00 make 30,00. The new line is not sent yet, so the ready mark stays.
        QCOMPARE(b3->caption(), QString("MASA 3 |30,00 | HAZIR"));
        // Sending the new ticket puts an unbumped ticket on the table, so the mark goes at once,
        // without any change check.
        QCOMPARE(tables::printKitchenTicket(dm()), 1);
        QCOMPARE(b3->caption(), QString("MASA 3 |30,00"));
        QCOMPARE(b3->backgroundColor(), occupied);
    }

    void groupingRaisesTheLineInsteadOfAddingOne()
    {
        const int tea = 29;  // any product of the demo menu
        for (const char* grouping : {"True", "False"}) {
            // STOK_GRUPLAMA decides whether adding a product already on the check raises that
            // line's quantity or adds a new line.
            t->w.setAyar("STOK_GRUPLAMA", grouping);
            // The table query is closed before each rebuild, so the new panel opens it afresh.
            dm().Q_Masa->close();
            buildPanel();
            // A different table on each pass, so the second pass starts on a check without the
            // first pass's lines.
            const int table = QByteArray(grouping) == "True" ? 4 : 6;
            click(QStringLiteral("b_%1").arg(table));
            for (int i = 0; i < 3; ++i)
                click(QStringLiteral("Stk_%1").arg(tea));
            // Grouped, three clicks leave one line with quantity 3; ungrouped, three lines of 1.
            // Either way the summed quantity is 3.
            QCOMPARE(dm().Q_Stok_Hareket->recordCount(), QByteArray(grouping) == "True" ? 1 : 3);
            QCOMPARE(dm().qry_Sum->field("T_MIKTAR").asFloat(), 3.0);
            // The panel is dropped before the next pass builds another.
            t->panel.reset();
        }
    }

    // Touching the selected table again reads it again (another workstation added to it); a
    // cell being typed into keeps the panel busy, so a change notice waits for the edit to end.
    void selectedTableIsReadAgainAndAnOpenCellEditorIsBusy()
    {
        buildPanel();
        // Table 9 starts free, so nothing is loaded yet.
        click("b_9");
        QVERIFY(dm().Q_Adisyon->isEmpty());
        {
            test::Workstation other(t->w.mainDb());
            other->IBTransaction1.execute("INSERT INTO T_ADISYON (MASA_ID, TURU_ID) VALUES (9, 1)");
            // The line takes its check id from the check just inserted on table 9.
            other->IBTransaction1.execute("INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, KAYIT_ID) "
                                          "SELECT ADISYON_ID, 2, 2 FROM T_ADISYON WHERE MASA_ID = 9");
            other->commitMain();
        }
        // Touching the already selected table reloads its check and lines from the database.
        click("b_9");
        QCOMPARE(dm().Q_Adisyon->recordCount(), 1);
        QCOMPARE(dm().Q_Stok_Hareket->recordCount(), 1);

        QVERIFY(!t->panel->busy());
        QTableView* view = t->panel->cxGrid1->view();
        // The view's model columns follow the field order of Q_Stok_Hareket, so the field index
        // gives the model column of the kitchen note.
        const QModelIndex note = view->model()->index(0, dm().Q_Stok_Hareket->fieldIndex("MUTFAK_ACIKLAMA"));
        view->setCurrentIndex(note);
        view->edit(note);
        QVERIFY(t->panel->cxGrid1->isEditingCell());
        QVERIFY(t->panel->busy());
        // Depending on how the view opened the editor, it is either the index widget of the cell
        // or the widget with focus.
        QWidget* editor = view->indexWidget(note) ? view->indexWidget(note) : QApplication::focusWidget();
        QVERIFY(editor);
        // Escape cancels the edit, and busy() must turn false with it.
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!t->panel->cxGrid1->isEditingCell());
        QVERIFY(!t->panel->busy());
    }

    void twoOpenChecksRefuseTheAdd()
    {
        buildPanel();
        click("b_7");
        // Two open checks on table 7, inserted uncommitted through this workstation's own
        // transaction, which the add then sees.
        dm().IBTransaction1.execute("INSERT INTO T_ADISYON (MASA_ID, TURU_ID) VALUES (7, 1)");
        dm().IBTransaction1.execute("INSERT INTO T_ADISYON (MASA_ID, TURU_ID) VALUES (7, 1)");
        p->expectMessage("Sanırım bir şeyler ters gitti");
        // With two checks on the table the add is refused with the message and writes no line.
        click("Stk_1");
        QCOMPARE(scalar(dm(), "SELECT COUNT(*) FROM T_STOK_HAREKET").toInt(), 0);
    }

    // A check another terminal opened meanwhile receives the line; no line without its check.
    void checkOpenedElsewhereReceivesTheLine()
    {
        buildPanel();
        click("b_8");
        // The check is opened and committed after this panel selected table 8 as free.
        test::Workstation other(t->w.mainDb());
        other->IBTransaction1.execute("INSERT INTO T_ADISYON (MASA_ID, TURU_ID) VALUES (8, 1)");
        other->commitMain();
        // The add must find and use that check rather than open a second one.
        click("Stk_2");
        QCOMPARE(scalar(dm(), "SELECT COUNT(*) FROM T_ADISYON WHERE MASA_ID = 8").toInt(), 1);
        QCOMPARE(scalar(dm(), "SELECT COUNT(*) FROM T_STOK_HAREKET WHERE ADISYON_ID = "
                              "(SELECT ADISYON_ID FROM T_ADISYON WHERE MASA_ID = 8)").toInt(), 1);
        // No line may be left without a check.
        QCOMPARE(scalar(dm(), "SELECT COUNT(*) FROM T_STOK_HAREKET WHERE ADISYON_ID IS NULL").toInt(), 0);
    }

    void searchFindsByPrefixOrContainsAndEnterAddsTheFirstMatch()
    {
        buildPanel();
        click("b_9");
        struct Case { const char* option; QString typed; QStringList expected; };
        const QList<Case> cases = {
            {"False", "ka", {"KARIŞIK IZGARA", "KAŞARLI PİDE", "KAZANDİBİ"}},
            {"True", "kebap", {"ADANA KEBAP", "URFA KEBAP"}},
            {"False", "it's", {}},           // a quote is only text
            {"True", "i", {}},               // shown as "İ"
        };
        // STOK_CASE is on for every case, so typed text is compared in upper case.
        t->w.setAyar("STOK_CASE", "True");
        for (const Case& c : cases) {
            // From the cases above, "False" matches names that start with the text ("ka"), and
            // "True" matches names that contain it ("kebap").
            t->w.setAyar("STOK_ARAMA_OPSIYON", c.option);
            t->panel->edt_StokAra->clear();
            typeSearch(c.typed);
            // With a Turkish upper-case, "i" becomes "İ" in the box. Many names contain it, so
            // only the count is checked.
            if (c.typed == "i") {
                QCOMPARE(t->panel->edt_StokAra->text(), QString("İ"));
                QVERIFY(t->work[10].recordCount() > 5);
                continue;
            }
            QStringList found;
            for (int r = 0; r < t->work[10].recordCount(); ++r)
                found << t->work[10].value(r, 0).toString();
            // Both lists are sorted, so the order of the results does not matter.
            found.sort();
            QStringList expected = c.expected;
            expected.sort();
            QCOMPARE(found, expected);
        }
        t->panel->edt_StokAra->clear();
        // Typing shows the result list. Return adds the first match (AYRAN), hides the list and
        // empties the box.
        typeSearch("ayr");
        QVERIFY(t->panel->DBGrid1->isVisible());
        QTest::keyClick(t->panel->edt_StokAra, Qt::Key_Return);
        QCOMPARE(dm().Q_Stok_Hareket->field("STOK_ADI").asString(), QString("AYRAN"));
        QVERIFY(!t->panel->DBGrid1->isVisible());
        QCOMPARE(t->panel->edt_StokAra->text(), QString());
        // nothing found: "Stok Yok", and the list stays
        typeSearch("zzz");
        p->expectMessage("Stok Yok");
        QTest::keyClick(t->panel->edt_StokAra, Qt::Key_Return);
        QVERIFY(t->panel->DBGrid1->isVisible());
    }

    // The stored sizes are where the panel starts, not limits: the user drags the three
    // splitters, "Panel Görünümü Kaydet" stores the sizes as they are, the next panel starts there.
    void panelSizesAreTheUsersToChange()
    {
        buildPanel();
        QApplication::processEvents();
        for (const char* handle : {"cxSplitter2", "cxSplitter3"})
            QVERIFY2(t->panel->findChild<QSplitterHandle*>(QLatin1String(handle)), handle);
        QVERIFY(t->panel->findChild<QSplitter*>("cxSplitter1"));
        // Each size is moved away from where the panel started, so stored and default sizes cannot
        // agree by chance.
        const int groups = t->panel->pnl_Grubu->width() + 37, products = t->panel->pnl_Stok->width() + 55;
        const int tables = t->panel->pnl_MasaBaslik->height() + 41;
        // The column splitter is the parent of handle cxSplitter2 and has three parts; the third
        // takes whatever width is left.
        auto* columns = qobject_cast<QSplitter*>(t->panel->cxSplitter2->parentWidget());
        columns->setSizes({groups, products, columns->width() - groups - products});
        t->panel->cxSplitter1->setSizes({tables, t->panel->cxSplitter1->height() - tables});
        QApplication::processEvents();
        QCOMPARE(t->panel->pnl_Grubu->width(), groups);
        QCOMPARE(t->panel->pnl_Stok->width(), products);
        // Triggering the save action stores the current sizes in the touch settings, read back
        // through dokunmatik.
        t->panel->findChild<QAction*>("po_PanelKaydet")->trigger();
        QCOMPARE(dm().dokunmatik("GRUBU_PANEL_W").toInt(), groups);
        QCOMPARE(dm().dokunmatik("STOK_PANEL_W").toInt(), products);
        QCOMPARE(dm().dokunmatik("MASA_PANEL_W").toInt(), tables);
        // A new panel must start from the stored sizes.
        buildPanel();
        QApplication::processEvents();
        QCOMPARE(t->panel->pnl_Grubu->width(), groups);
        QCOMPARE(t->panel->pnl_Stok->width(), products);
        QCOMPARE(t->panel->pnl_MasaBaslik->height(), tables);
    }

    // Delete asks to cancel the current line wherever the focus is: the search box, the check's
    // note box (where it would otherwise delete a character), the line grid.
    void deleteAnywhereCancelsTheLine_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("search box") << "edt_StokAra";
        QTest::newRow("note box") << "cxDBMemo1";
        QTest::newRow("line grid") << "cxGrid1";
    }
    void deleteAnywhereCancelsTheLine()
    {
        QFETCH(QString, focus);
        // A real registry with the tables commands, so Delete is wired to the line-cancel command.
        windowkit::CommandRegistry commands;
        tables::registerCommands(commands);
        buildPanel(&commands);
        click("b_4");
        click(QStringLiteral("Stk_%1").arg(scalar(dm(), "SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = 'ÇAY'").toInt()));
        QCOMPARE(dm().Q_Stok_Hareket->recordCount(), 1);
        t->panel->activateWindow();
        QWidget* target = t->panel->findChild<QWidget*>(focus);
        QVERIFY(target);
        // For a grid, keys go to its view, so the view takes the focus.
        if (auto* grid = qobject_cast<ui::DataGrid*>(target))
            target = grid->view();
        target->setFocus();
        // The cursor sits before "a", so a Delete that reached the box would remove that letter.
        if (focus == "cxDBMemo1") {  // a stored note, the cursor before its first letter
            dm().Q_Adisyon->edit();
            dm().Q_Adisyon->field("ACIKLAMA").setValue(QStringLiteral("az şekerli"));
            dm().Q_Adisyon->post();
            QCOMPARE(t->panel->cxDBMemo1->toPlainText(), QStringLiteral("az şekerli"));
            t->panel->cxDBMemo1->moveCursor(QTextCursor::Start);
        }
        // The cancel asks for confirmation first; the scripted answer is yes.
        p->answerQuestion(true, QStringLiteral("Adisyon hareket iptal edilecek! Onaylıyor musunuz?"));
        QTest::keyClick(target, Qt::Key_Delete);
        QCOMPARE(dm().Q_Stok_Hareket->recordCount(), 0);
        // The cancelled line is committed with IPTAL_ID 2 and leaves the loaded lines.
        QCOMPARE(committed(t->w.mainDb(), "SELECT IPTAL_ID FROM T_STOK_HAREKET").toInt(), 2);
        if (focus == "cxDBMemo1") {  // no character went
            QCOMPARE(t->panel->cxDBMemo1->toPlainText(), QStringLiteral("az şekerli"));
            // The committed note is read only after the box loses focus, and it must still be the
            // full text.
            target->clearFocus();
            QCOMPARE(committed(t->w.mainDb(), "SELECT ACIKLAMA FROM T_ADISYON").toString(), QStringLiteral("az şekerli"));
        }
    }

    // Without the line-cancel right Delete does nothing, and the command refuses on its own too.
    void deleteWithoutTheRightDoesNothing()
    {
        windowkit::CommandRegistry commands;
        tables::registerCommands(commands);
        buildPanel(&commands);
        click("b_4");
        click(QStringLiteral("Stk_%1").arg(scalar(dm(), "SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = 'ÇAY'").toInt()));
        // Removes both the line-cancel and the check-cancel rights of user 1, committed. The
        // rights query is reopened and FormShow run again, so the panel picks up the change.
        dm().IBTransaction1.execute("UPDATE T_KULLANICI_HAREKET SET PANEL_HAREKETIPTAL = 'False', "
                                    "PANEL_BASLIKIPTAL = 'False' WHERE KULLANICI_ID = 1");
        dm().commitMain();
        dm().Q_KullaniciHareket->reopen();
        t->panel->FormShow();
        QTest::keyClick(t->panel->edt_StokAra, Qt::Key_Delete);
        const windowkit::CommandContext context{dm(), t->work, t->w.folder()};
        (*commands.find(windowkit::Surface::Panel, "po_iAdisyonHareket"))(context);  // asks nothing
        (*commands.find(windowkit::Surface::Panel, "btn_BaslikIptal"))(context);
        // The line keeps IPTAL_ID 1, unlike the 2 a cancelled line gets in the test above, and the
        // check stays open with ACIK_KAPALI 2.
        QCOMPARE(committed(t->w.mainDb(), "SELECT COUNT(*) FROM T_STOK_HAREKET WHERE IPTAL_ID = 1").toInt(), 1);
        QCOMPARE(committed(t->w.mainDb(), "SELECT COUNT(*) FROM T_ADISYON WHERE IPTAL_ID = 1 AND ACIK_KAPALI = 2").toInt(), 1);
    }

    // Until a layout of his own is saved the line grid shows every line column, in the table's
    // order, with the prices headed "FIYAT" and the kitchen remark "ACIKLAMA".
    void lineGridShowsEveryColumnInOrder()
    {
        buildPanel();
        const QStringList order = {"SN", "MASA_ID", "STOK_ID", "ACIK_KAPALI", "IPTAL_ID", "FATURA_ID", "SATIS_FIYATI",
            "MIKTAR", "TUTAR", "ISKONTO", "ISKONTO_TUTAR", "ARA_TUTAR", "DEGISEN_MIKTAR_ACIKLAMA", "ADISYON_ID", "TARIH",
            "E_KULLANICI", "I_KULLANICI", "S_KULLANICI", "S_TARIH", "I_GARSON", "MUTFAK_ACIKLAMA", "EK_MENU",
            "YAZDIR_KALAN", "YAZDIR_CIKAN", "STOK_ADI", "SN_TUT", "GARSON", "GARSON_ID", "GRUBU_ID", "GRUBU", "MASA_D",
            "HABERLESME_ID", "DEGISEN_KAYIT_ID", "YAZDIRMA_DURUM", "MIKTAR_2", "TURU", "TURU_ID", "SILME_ID",
            "KAYIT_ID", "FIS_NO"};
        // With no saved layout, the grid shows every field of the line query in its field order.
        QCOMPARE(t->panel->cxGrid1->columnOrder(), order);
        for (const QString& f : order)
            QVERIFY2(t->panel->cxGrid1->isColumnVisible(f), qPrintable(f));
        QStringList headers;
        for (const ui::GridColumn& c : t->panel->cxGrid1->columns())
            if (c.field == "SATIS_FIYATI" || c.field == "MUTFAK_ACIKLAMA")
                headers << c.caption;
        QCOMPARE(headers, (QStringList{"FIYAT", "ACIKLAMA"}));
        // a saved layout is what the next panel shows
        t->panel->cxGrid1->setColumnVisible("SN", false);
        QVERIFY(t->panel->cxGrid1->saveLayout(t->w.folder()));
        buildPanel();
        QVERIFY(!t->panel->cxGrid1->isColumnVisible("SN"));
    }

    // Add one and take one are picture buttons; the other quantity buttons carry their numbers.
    void addAndTakeOneArePictures()
    {
        buildPanel();
        // Both buttons show only an icon, so an empty icon would leave a blank button.
        for (const char* name : {"ToolButton18", "ToolButton19"}) {
            auto* b = t->panel->findChild<QToolButton*>(QLatin1String(name));
            QVERIFY(b);
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
            QVERIFY(!b->icon().isNull());
        }
        // The picture button keeps its number as a tooltip, while ToolButton5 shows its text.
        QCOMPARE(t->panel->findChild<QToolButton*>("ToolButton18")->toolTip(), QString("+1"));
        QCOMPARE(t->panel->findChild<QToolButton*>("ToolButton5")->toolButtonStyle(), Qt::ToolButtonTextOnly);
    }

    void waiterIsAskedWhenRequired()
    {
        t->w.setAyar("GARSON_OPSIYON", "True");
        // The hook opens the real waiter dialog. The clicks are queued with a zero-delay timer, so
        // they run once exec() has started its event loop.
        dm().hooks.pickWaiter = [](data::Tdm& d) {
            TF_Garson picker(d);
            QTimer::singleShot(0, &picker, [&picker] {
                // OK with no waiter chosen is refused with the message expected below; choosing
                // AYŞE and pressing OK again closes the dialog.
                QTest::mouseClick(picker.btn_Tamam, Qt::LeftButton);  // no choice yet: refused
                picker.loo_Garson->setCurrentIndex(picker.loo_Garson->findText("AYŞE"));
                QTest::mouseClick(picker.btn_Tamam, Qt::LeftButton);
            });
            picker.exec();
            // The chosen name is what ends up in the line's GARSON field.
            return picker.chosen();
        };
        p->expectMessage("Lütfen garson seçiniz!");
        buildPanel();
        click("b_10");
        click("Stk_3");
        QCOMPARE(dm().Q_Stok_Hareket->field("GARSON").asString(), QString("AYŞE"));
        QCOMPARE(committed(t->w.mainDb(), "SELECT GARSON FROM T_STOK_HAREKET").toString(), QString("AYŞE"));
    }

    // The waiter is asked before the line's unit starts: while the window waits, this workstation
    // holds no row, so another one takes the table's and the check's rows at once (no-wait).
    // Asked once per new line, never for a grouped line raised, never with the option off.
    void waiterIsAskedBeforeTheLineHoldsAnything()
    {
        test::Workstation other(t->w.mainDb());
        int asked = 0;
        QStringList held;
        // The hook counts the questions and records anything held while the question is open: an
        // open unit on this workstation, or a row the other workstation cannot update at once.
        dm().hooks.pickWaiter = [&](data::Tdm& d) {
            ++asked;
            if (data::UnitOfWork::isOpen(d.IBTransaction1))
                held << "a unit is open";
            for (const char* sql : {"UPDATE T_MASA SET MASA_ADI = MASA_ADI WHERE MASA_ID = 3",
                                    "UPDATE T_ADISYON SET ACIKLAMA = ACIKLAMA WHERE MASA_ID = 3 AND ACIK_KAPALI = 2"}) {
                try {
                    other->IBTransaction1.execute(QString::fromUtf8(sql));
                } catch (const fb::Error& e) {
                    held << QString::fromUtf8(sql) + ": " + e.message();
                }
            }
            // The other workstation's updates are rolled back each time, so it never holds those
            // rows itself.
            other->IBTransaction1.rollback();
            return QStringLiteral("AYŞE");
        };
        const auto id = [&](const char* name) {
            return scalar(dm(), QStringLiteral("SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = '%1'")
                                    .arg(QString::fromUtf8(name))).toInt();
        };
        // Opens the sale tables without a panel, and the lines below are added through the
        // order-entry functions directly.
        data::Tdegiskenler(dm(), t->work).SatisTablolariAc();
        QVERIFY(dm().Q_Masa->locate("MASA_ID", 3));
        t->w.setAyar("STOK_GRUPLAMA", "True");
        // With GARSON_OPSIYON off, the first tea opens the check and no one is asked.
        tables::AddProductLine(dm(), t->work, id("ÇAY"));  // option off
        QCOMPARE(asked, 0);
        t->w.setAyar("GARSON_OPSIYON", "True");
        // Grouping is on, so a second tea raises the existing line, and no one is asked for it.
        QCOMPARE(tables::AddProductLine(dm(), t->work, id("ÇAY")).outcome, tables::AddResult::Outcome::Raised);
        QCOMPARE(asked, 0);
        // A new product on an open check is a new line, so the waiter is asked once.
        tables::AddProductLine(dm(), t->work, id("ADANA KEBAP"));  // the check open: its row is free
        QCOMPARE(asked, 1);
        const int check = dm().Q_Adisyon->field("ADISYON_ID").asInteger();
        QCOMPARE(committed(t->w.mainDb(), QStringLiteral("SELECT GARSON FROM T_STOK_HAREKET WHERE ADISYON_ID = %1 "
                                                       "AND STOK_ID = %2").arg(check).arg(id("ADANA KEBAP")))
                     .toString(),
                 QString("AYŞE"));
        // a free table: nothing held while asked, not even the table's row
        tables::cancelCheck(dm());
        tables::AddProductLine(dm(), t->work, id("ÇAY"));
        QCOMPARE(asked, 2);
        // lines added together: one waiter for all of them
        tables::AddLines(dm(), t->work, {{id("ÇAY"), 2}, {id("ADANA KEBAP"), 1}});
        QCOMPARE(asked, 3);
        QCOMPARE(committed(t->w.mainDb(), QStringLiteral("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE ADISYON_ID = %1 "
                                                       "AND GARSON = 'AYŞE'").arg(dm().Q_Adisyon->field("ADISYON_ID").asInteger()))
                     .toInt(),
                 3);
        // An empty list means that on every question no unit was open and both rows could be
        // updated at once by the other workstation.
        QVERIFY2(held.isEmpty(), qPrintable(held.join('\n')));
    }
};

// QTEST_MAIN creates the QApplication, which the key events, widgets and dialogs above need.
QTEST_MAIN(TestPanel)
#include "tst_panel.moc"
