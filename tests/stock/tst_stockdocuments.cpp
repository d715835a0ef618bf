// Stock receipts and issues, the physical-stock list, a product's movements and the inventory
// report, driven through their windows; two workstations on one database where they meet.
#include "stock/documents.h"
#include "stock/products.h"
#include "stock/registration.h"
#include "stock/u_F_Stok.h"
#include "stock/u_F_StokCikis.h"
#include "stock/u_F_StokGiris.h"
#include "stock/u_L_FzkStok.h"
#include "stock/u_L_Stok.h"
#include "stock/u_L_StokCikis.h"
#include "stock/u_L_StokGiris.h"
#include "stock/u_L_StokHareket.h"
#include "stock/u_r_Stok.h"
#include "platform/report/widgets/previewwindow.h"
#include "platform/text/workstation.h"
#include "platform/ui/scriptedprompter.h"
#include "windowtest.h"
#include "workstation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

using namespace sv;
using test::committed;
using test::execCommitted;
using test::whenModal;
using test::Workstation;

namespace {

const QString kReceiptNotSaved = "Stok Giriş fişi kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?";
const QString kIssueNotSaved = "Stok Çıkış fişi kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?";
const QString kDeleteReceipt = "Stok Giriş Fişi fişi hareketler ile  silinecek!\rOnaylıyor musunuz?";
const QString kDeleteIssue = "Stok Çıkış Fişi fişi hareketler ile  silinecek!\rOnaylıyor musunuz?";

void logIn(data::Tdm& dm, const QString& user)
{
    dm.Q_Kullanici->close();
    dm.Q_Kullanici->open();
    QVERIFY(dm.Q_Kullanici->locate("KULLANICI_ADI", user));
}

// A picture of the window when SV_SCREENSHOTS names a folder.
void screenshot(QWidget* w, const char* name)
{
    if (qEnvironmentVariableIsEmpty("SV_SCREENSHOTS"))
        return;
    w->grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/" + QLatin1String(name) + ".png");
}

void pressEnter(QWidget* w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// "Stok Ekle" on the card, choosing the product in the physical-stock list by Enter.
void addProduct(stock::DocumentCard& card, int stokId)
{
    bool listed = false;
    whenModal<TL_FzkStok>([&](TL_FzkStok* list) {
        listed = list->cxGrid1DBTableView1->dataset()->locate("STOK_ID", stokId);
        pressEnter(list->edt_StokAra);
        QVERIFY2(!list->isVisible(), "choosing a product closes the list");
    });
    card.btn_StokEkle->click();
    QVERIFY2(listed, "the product is in the physical-stock list");
}

// Types a quantity into the current line's quantity cell, as the user does in the grid.
void typeQuantity(stock::DocumentCard& card, data::Tdm& dm, const QString& typed)
{
    QTableView* view = card.cxGrid1DBTableView1->view();
    const int row = card.cxGrid1DBTableView1->viewRow(dm.Q_FaturaHareket->currentRow());
    const int column = dm.Q_FaturaHareket->fieldIndex(stock::quantityColumn(dm));
    QVERIFY(view->model()->setData(view->model()->index(row, column), typed, Qt::EditRole));
}

}  // namespace

class TestStockDocuments : public QObject {
    Q_OBJECT
    std::unique_ptr<Workstation> w;
    int kola = 0, un = 0, cay = 0;
    data::Tdm& dm() { return w->dm(); }

    double envanter(int stokId) const
    {
        return committed(w->mainDb(), QString("SELECT ENVANTER FROM T_STOK WHERE STOK_ID = %1").arg(stokId)).toDouble();
    }
    int committedCount(const QString& sql) const { return committed(w->mainDb(), sql).toInt(); }

    // A saved receipt of `quantity` of the product, through the card.
    void receive(int stokId, const QString& quantity)
    {
        stock::startDocument(dm(), stock::DocumentKind::Purchase);
        TF_StokGiris card(dm());
        addProduct(card, stokId);
        typeQuantity(card, dm(), quantity);
        card.btn_Kaydet->click();
        QVERIFY(!dm().documentNotSaved());
        card.close();
    }

private slots:
    void init()
    {
        text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        w = std::make_unique<Workstation>();
        // two goods and a raw material; everything else of the demo menu is prepared ("MAMUL")
        execCommitted(w->mainDb(), "UPDATE T_STOK SET STOK_TIPI = 'STOK' WHERE STOK_ADI IN ('KOLA', 'AYRAN')");
        execCommitted(w->mainDb(), "INSERT INTO T_STOK (STOK_ADI, STOK_KODU, BIRIM, STOK_TIPI, SATIS_FIYATI, GRUBU) "
                                   "VALUES ('UN', 'H001', 'KG', 'HAMMADDE', 0, 'ÇORBALAR')");
        kola = committed(w->mainDb(), "SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = 'KOLA'").toInt();
        un = committed(w->mainDb(), "SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = 'UN'").toInt();
        cay = committed(w->mainDb(), "SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = 'ÇAY'").toInt();
        logIn(dm(), "admin");
    }
    void cleanup() { w.reset(); }

    // Choosing one product three times gives one line whose quantity goes empty, 1, 2; saving
    // makes it durable and brings it into stock.
    void receiptPickingAProductThreeTimes()
    {
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        TL_StokGiris list(dm());
        QVariantList seen;
        whenModal<TF_StokGiris>([&](TF_StokGiris* card) {
            for (int i = 0; i < 3; ++i) {
                addProduct(*card, kola);
                QCOMPARE(dm().Q_FaturaHareket->recordCount(), 1);
                seen << dm().Q_FaturaHareket->field("MIKTAR_2").value();
            }
            QCOMPARE(card->lbl_Turu->text(), QString("ALIŞ"));
            screenshot(card, "F_StokGiris");
            QCOMPARE(committedCount("SELECT COUNT(*) FROM T_FATURA"), 0);  // nothing durable before saving
            card->btn_Kaydet->click();
            card->close();
        });
        list.mnu_Yeni->actions().at(0)->trigger();  // "Yeni Alış"
        QCOMPARE(seen.size(), 3);
        QVERIFY(seen[0].isNull());
        QCOMPARE(seen[1].toDouble(), 1.0);
        QCOMPARE(seen[2].toDouble(), 2.0);
        QCOMPARE(committedCount("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE FATURA_ID IS NOT NULL AND KAYIT_ID = 1 "
                                "AND SILME_ID = 1"), 1);
        QCOMPARE(committed(w->mainDb(), "SELECT TURU_ID || ' ' || TURU FROM T_FATURA").toString(), QString("3 ALIŞ"));
        QCOMPARE(envanter(kola), 2.0);
        QCOMPARE(list.cxGrid1DBTableView1->visibleRowCount(), 1);  // the list shows the saved receipt
        screenshot(&list, "L_StokGiris");
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // Closing an unsaved document: No keeps the card with everything; Yes undoes the document's
    // own work and nothing else (a product changed meanwhile stays changed).
    void closingUnsavedUndoesOnlyTheDocument_data()
    {
        QTest::addColumn<bool>("issue");
        QTest::newRow("receipt") << false;
        QTest::newRow("issue") << true;
    }
    void closingUnsavedUndoesOnlyTheDocument()
    {
        QFETCH(bool, issue);
        ui::ScriptedPrompter p;
        const QString question = issue ? kIssueNotSaved : kReceiptNotSaved;
        p.answerQuestion(false, question).answerQuestion(true, question);
        ui::ScopedPrompter scope(p);
        stock::startDocument(dm(), issue ? stock::DocumentKind::Issue : stock::DocumentKind::Purchase);
        std::unique_ptr<stock::DocumentCard> card;
        if (issue)
            card = std::make_unique<TF_StokCikis>(dm());
        else
            card = std::make_unique<TF_StokGiris>(dm());
        card->show();
        addProduct(*card, kola);
        typeQuantity(*card, dm(), "4");
        // another window stores a product change on the workstation meanwhile
        dm().Q_Stok->close();
        dm().Q_Stok->setSql("SELECT * FROM T_STOK");
        dm().Q_Stok->open();
        QVERIFY(dm().Q_Stok->locate("STOK_ID", un));
        dm().Q_Stok->edit();
        dm().Q_Stok->field("ALIS_FIYATI").setValue(12.5);
        dm().Q_Stok->post();
        dm().commitMain();

        card->close();  // No
        QVERIFY(card->isVisible());
        QCOMPARE(dm().Q_FaturaHareket->recordCount(), 1);
        card->close();  // Yes
        QVERIFY(!card->isVisible());
        QVERIFY(!dm().documentNotSaved());
        auto& tr = dm().IBTransaction3;
        QCOMPARE(tr.selectValue("SELECT COUNT(*) FROM T_FATURA").toInt(), 0);
        QCOMPARE(tr.selectValue("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE FATURA_ID IS NOT NULL").toInt(), 0);
        QCOMPARE(committedCount("SELECT COUNT(*) FROM T_FATURA"), 0);
        QCOMPARE(envanter(kola), 0.0);
        QCOMPARE(committed(w->mainDb(), QString("SELECT ALIS_FIYATI FROM T_STOK WHERE STOK_ID = %1").arg(un)).toDouble(),
                 12.5);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // Enter in the line grid goes on to the next cell: after typing a quantity it is stored and
    // the price is next, and Enter on a cell moves along the row; the card's buttons stay unpressed.
    void enterMovesToTheNextCell()
    {
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        stock::startDocument(dm(), stock::DocumentKind::Purchase);
        TF_StokGiris card(dm());
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        addProduct(card, kola);
        QTableView* view = card.cxGrid1DBTableView1->view();
        const int row = card.cxGrid1DBTableView1->viewRow(dm().Q_FaturaHareket->currentRow());
        const int quantity = dm().Q_FaturaHareket->fieldIndex("MIKTAR_2");
        card.activateWindow();
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, quantity));
        QTest::keyClick(view, Qt::Key_4);  // typing opens the cell's editor
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->text(), QString("4"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(view->currentIndex().column(), dm().Q_FaturaHareket->fieldIndex("SATIS_FIYATI"));
        QCOMPARE(view->currentIndex().row(), row);
        QCOMPARE(dm().Q_FaturaHareket->field("MIKTAR_2").asFloat(), 4.0);
        QTest::keyClick(view, Qt::Key_Return);  // no editor open: on to the next cell
        QCOMPARE(view->currentIndex().column(), dm().Q_FaturaHareket->fieldIndex("TUTAR"));
        QVERIFY(card.isVisible());
        QVERIFY(dm().documentNotSaved());  // nothing saved by the key
        QVERIFY2(p.ok(), qPrintable(p.report()));
        p.answerQuestion(true, kReceiptNotSaved);
        card.close();
    }

    // A document not saved is the document connection's state: when the connection is closed and
    // opened again (the document undone with it), the next card starts one without being refused
    // and closes without asking about work that is gone.
    void aCardAfterTheConnectionWasOpenedAgainStartsClean()
    {
        stock::openDocumentList(dm(), stock::kReceipt);
        stock::startDocument(dm(), stock::DocumentKind::Purchase);
        QVERIFY(dm().documentNotSaved());
        dm().connectMain(dm().IBDatabase1.connectionString());
        logIn(dm(), "admin");
        QVERIFY(!dm().documentNotSaved());
        QCOMPARE(committedCount("SELECT COUNT(*) FROM T_FATURA"), 0);

        ui::ScriptedPrompter p;  // no message, no question
        ui::ScopedPrompter scope(p);
        stock::openDocumentList(dm(), stock::kReceipt);
        {
            TF_StokGiris card(dm());
            card.show();
            card.close();  // nothing to ask about
            QVERIFY(!card.isVisible());
        }
        TF_StokGiris card(dm());
        card.show();
        card.btn_Yeni->click();  // not refused
        QCOMPARE(dm().Q_Fatura->field("TURU").asString(), QString("Stok_Giriş"));
        QVERIFY(dm().documentNotSaved());
        QVERIFY2(p.ok(), qPrintable(p.report()));
        p.answerQuestion(true, kReceiptNotSaved);
        card.close();
        QVERIFY(!card.isVisible());
        QVERIFY(!dm().documentNotSaved());
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // "Stokta Olan", "Stokta Olmayan" and "Tümü" split the physical stock between them: a product
    // that never moved has nothing in stock.
    void inventoryOptionsSplitTheStock()
    {
        receive(kola, "7");
        auto names = [&](stock::InventoryOption option) {
            QStringList listed;
            fb::Statement st(dm().IBTransaction1, stock::inventorySql(option, true));
            st.open();
            while (st.fetch())
                listed << st.value(st.columnIndex("STOK_ADI")).toString();
            listed.sort();
            return listed;
        };
        QCOMPARE(names(stock::InventoryOption::InStock), QStringList{"KOLA"});
        QCOMPARE(names(stock::InventoryOption::OutOfStock), (QStringList{"AYRAN", "UN"}));
        QCOMPARE(names(stock::InventoryOption::All), (QStringList{"AYRAN", "KOLA", "UN"}));
    }

    // A line deleted with "Sil" on a saved receipt comes back when the card is then abandoned.
    void abandonedLineDeletionComesBack()
    {
        receive(kola, "3");
        ui::ScriptedPrompter p;
        p.answerQuestion(true, "Stok hareketi silinecek! Onaylıyor musunuz?").answerQuestion(true, kReceiptNotSaved);
        ui::ScopedPrompter scope(p);
        TF_StokGiris card(dm());
        card.show();
        card.btn_SatirSil->click();
        QCOMPARE(dm().Q_FaturaHareket->recordCount(), 0);
        QCOMPARE(envanter(kola), 3.0);  // others still see the saved receipt
        card.close();
        dm().Q_FaturaHareket->close();
        dm().Q_FaturaHareket->open();
        QCOMPARE(dm().Q_FaturaHareket->recordCount(), 1);
        QCOMPARE(envanter(kola), 3.0);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // "&SiL" marks the document and its lines deleted and commits: the quantity on hand is back
    // where it was, the list no longer shows it; a receipt records who deleted it.
    void deletingADocumentRestoresTheStock_data()
    {
        QTest::addColumn<bool>("issue");
        QTest::newRow("receipt") << false;
        QTest::newRow("issue") << true;
    }
    void deletingADocumentRestoresTheStock()
    {
        QFETCH(bool, issue);
        receive(kola, "10");
        ui::ScriptedPrompter p;
        p.answerQuestion(true, issue ? kDeleteIssue : kDeleteReceipt);
        ui::ScopedPrompter scope(p);
        std::unique_ptr<stock::DocumentList> list;
        if (issue) {
            list = std::make_unique<TL_StokCikis>(dm());
            whenModal<TF_StokCikis>([&](TF_StokCikis* card) {
                addProduct(*card, kola);
                typeQuantity(*card, dm(), "4");
                card->btn_Kaydet->click();
                QCOMPARE(envanter(kola), 6.0);
                card->btn_Sil->click();
                QVERIFY(!card->isVisible());
            });
            list->btn_Yeni->click();  // a plain issue
        } else {
            list = std::make_unique<TL_StokGiris>(dm());
            QCOMPARE(envanter(kola), 10.0);
            whenModal<TF_StokGiris>([&](TF_StokGiris* card) {
                QCOMPARE(card->windowTitle(), QString("[Düzelt]-Stok Giriş"));
                card->btn_Sil->click();
                QVERIFY(!card->isVisible());
            });
            list->btn_Duzelt->click();
        }
        QCOMPARE(envanter(kola), issue ? 10.0 : 0.0);  // the issue's 4 are back; the receipt's 10 are gone
        const int kayit = issue ? 2 : 1;
        QCOMPARE(committedCount(QString("SELECT COUNT(*) FROM T_FATURA WHERE KAYIT_ID = %1 AND SILME_ID = 2").arg(kayit)), 1);
        QCOMPARE(committedCount(QString("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE KAYIT_ID = %1 AND SILME_ID = 2 "
                                        "AND FATURA_ID IS NOT NULL").arg(kayit)), 1);
        const QString stamp = committed(w->mainDb(), QString("SELECT COALESCE(S_KULLANICI, '-') FROM T_FATURA "
                                                             "WHERE SILME_ID = 2 AND KAYIT_ID = %1").arg(kayit)).toString();
        QCOMPARE(stamp, issue ? QString("-") : QString("admin"));
        QCOMPARE(list->cxGrid1DBTableView1->visibleRowCount(), 0);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // A document another workstation deleted first is not deleted twice: nothing is written.
    void deletingADocumentDeletedElsewhere()
    {
        receive(kola, "5");
        execCommitted(w->mainDb(), "UPDATE T_FATURA SET SILME_ID = 2, S_KULLANICI = 'diger'");
        QVERIFY(!stock::deleteDocument(dm(), true));
        QCOMPARE(committed(w->mainDb(), "SELECT S_KULLANICI FROM T_FATURA").toString(), QString("diger"));
        QVERIFY(!dm().documentNotSaved());
    }

    // The kinds the lists and the card start, and the refusals while a document is unsaved.
    void documentKindsAndRefusalsWhileUnsaved()
    {
        ui::ScriptedPrompter p;
        p.expectMessage("Lütfen önce faturayı kaydediniz")
            .expectMessage("kayıt ekleme ya da güncelleme sırasında kayıt gezgini kullanılamaz");
        ui::ScopedPrompter scope(p);
        QStringList kinds;
        {
            TL_StokGiris list(dm());
            whenModal<TF_StokGiris>([&](TF_StokGiris* card) {
                addProduct(*card, kola);
                card->btn_Yeni->click();  // refused: not saved
                card->btn_next->click();  // refused: not saved
                card->btn_Kaydet->click();
                card->btn_Yeni->click();  // "&Yeni" of the card
                QCOMPARE(card->windowTitle(), QString("[Yeni]-Stok Giriş"));
                card->btn_Kaydet->click();
                card->close();
            });
            list.mnu_Yeni->actions().at(0)->trigger();
            for (int i : {1, 3}) {  // "Yeni Satış İade", then past the separator "Diğer - …"
                whenModal<TF_StokGiris>([&](TF_StokGiris* card) {
                    card->btn_Kaydet->click();
                    card->close();
                });
                list.mnu_Yeni->actions().at(i)->trigger();
            }
        }
        {
            TL_StokCikis list(dm());
            for (int i : {0, 1, 3}) {
                whenModal<TF_StokCikis>([&](TF_StokCikis* card) {
                    card->btn_Kaydet->click();
                    card->close();
                });
                list.mnu_Yeni->actions().at(i)->trigger();
            }
        }
        const QString all = committed(w->mainDb(), "SELECT LIST(K, '|') FROM (SELECT KAYIT_ID || ' ' || TURU_ID || ' ' || TURU "
                                                   "AS K FROM T_FATURA ORDER BY FATURA_ID)").toString();
        QCOMPARE(all, QString("1 3 ALIŞ|1 3 Stok_Giriş|1 5 SATIŞ İADE|1 7 DİĞER|2 4 Stok_Çıkış|2 6 ALIŞ İADE|2 8 DİĞER"));
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // A physical count: the difference to what the system holds goes in as a "Diğer" document
    // (a surplus as a receipt, a shortage as an issue), and the quantity on hand is the count.
    void physicalCountSetsTheDifferenceAsADocument_data()
    {
        QTest::addColumn<double>("counted");
        QTest::addColumn<QString>("difference");  // as the user types it
        QTest::newRow("surplus") << 8.0 << "3";
        QTest::newRow("shortage") << 3.5 << "1,5";
    }
    void physicalCountSetsTheDifferenceAsADocument()
    {
        QFETCH(double, counted);
        QFETCH(QString, difference);
        receive(un, "5");
        const bool surplus = counted > envanter(un);
        std::unique_ptr<stock::DocumentList> list;
        auto count = [&](stock::DocumentCard* card) {
            addProduct(*card, un);
            typeQuantity(*card, dm(), difference);
            card->btn_Kaydet->click();
            card->close();
        };
        if (surplus) {
            list = std::make_unique<TL_StokGiris>(dm());
            whenModal<TF_StokGiris>([&](TF_StokGiris* c) { count(c); });
        } else {
            list = std::make_unique<TL_StokCikis>(dm());
            whenModal<TF_StokCikis>([&](TF_StokCikis* c) { count(c); });
        }
        list->mnu_Yeni->actions().at(3)->trigger();  // "Diğer - [Sayım, Kayıp, Fire vb]"
        QCOMPARE(envanter(un), counted);
        QCOMPARE(committed(w->mainDb(), "SELECT TURU FROM T_FATURA WHERE TURU_ID IN (7, 8)").toString(), QString("DİĞER"));
    }

    // Prepared items ("MAMUL") are never in the physical-stock list, its search or the inventory;
    // the inventory's three options.
    void preparedItemsAreNeverPhysicalStock()
    {
        receive(kola, "4");
        execCommitted(w->mainDb(), QString("INSERT INTO T_FATURA (FATURA_ID, KAYIT_ID, TURU_ID) VALUES (900, 1, 3)"));
        // a prepared item received by mistake still stays out
        execCommitted(w->mainDb(), QString("INSERT INTO T_STOK_HAREKET (FATURA_ID, KAYIT_ID, STOK_ID, MIKTAR_2) "
                                           "VALUES (900, 1, %1, 7)").arg(cay));
        auto names = [](ds::Dataset* ds) {
            QStringList out;
            ds->fetchAll();
            for (int r = 0; r < ds->recordCount(); ++r)
                out << ds->value(r, ds->fieldIndex("STOK_ADI")).toString();
            out.sort();
            return out;
        };
        {
            TL_FzkStok list(dm());
            QCOMPARE(names(dm().Q_Stok), QStringList({"AYRAN", "KOLA", "UN"}));
            screenshot(&list, "L_FzkStok");
            list.edt_StokAra->setText("K");
            QCOMPARE(names(dm().Q_Stok), QStringList({"KOLA"}));
            list.edt_StokAra->setText("Ç");  // ÇAY begins so, but is prepared
            QCOMPARE(names(dm().Q_Stok), QStringList());
        }
        TrStok report(dm());
        screenshot(&report, "rStok");
        const QList<QPair<int, QStringList>> cases{{0, {"KOLA"}}, {1, {"AYRAN", "UN"}}, {2, {"AYRAN", "KOLA", "UN"}}};
        for (const auto& [option, expected] : cases) {
            report.rg_Opsiyon->setItemIndex(option);
            report.prepare(true);
            QCOMPARE(names(report.query()), expected);
        }
    }

    // The movements window shows a product's sales, receipts and issues; a cancelled sale in red,
    // its quantity under "CIKIS"; the quantity on hand counts only the valid ones.
    void movementsShowEveryOriginWithCancelledMarked()
    {
        receive(kola, "10");
        {
            // the receipt was for yesterday: its line moves with it
            ui::ScriptedPrompter p;
            ui::ScopedPrompter scope(p);
            TF_StokGiris card(dm());
            card.edt_Tarih->setDateTime(QDateTime::currentDateTime().addDays(-1));
            card.btn_Kaydet->click();
            QVERIFY2(p.ok(), qPrintable(p.report()));
        }
        stock::startDocument(dm(), stock::DocumentKind::Issue);
        {
            TF_StokCikis card(dm());
            addProduct(card, kola);
            typeQuantity(card, dm(), "3");
            card.btn_Kaydet->click();
        }
        execCommitted(w->mainDb(), "INSERT INTO T_ADISYON (MASA_ID, TURU_ID) VALUES (1, 1)");
        for (const char* extra : {"1", "2"})  // a valid sale of 2, a cancelled one of 1
            execCommitted(w->mainDb(), QString("INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, MIKTAR, KAYIT_ID, "
                                               "IPTAL_ID, TARIH) SELECT MAX(ADISYON_ID), %1, %2, 2, %3, "
                                               "CURRENT_TIMESTAMP FROM T_ADISYON")
                                           .arg(kola)
                                           .arg(QLatin1String(extra) == QLatin1String("1") ? 2 : 1)
                                           .arg(QLatin1String(extra)));
        QCOMPARE(envanter(kola), 5.0);

        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        data::WorkQueries work(dm());
        TL_Stok products(dm(), work);
        QVERIFY(dm().Q_Stok->locate("STOK_ID", kola));
        bool seen = false;
        whenModal<TL_StokHareket>([&](TL_StokHareket* window) {
            seen = true;
            ds::Dataset* moves = dm().qryStokHareket;
            moves->fetchAll();
            QCOMPARE(moves->recordCount(), 4);
            QCOMPARE(window->lbl_StokAdi->text(), QString("KOLA"));
            const int iptal = moves->fieldIndex("IPTAL_ID");
            int red = 0;
            for (int r = 0; r < moves->recordCount(); ++r) {
                const bool cancelled = moves->value(r, iptal).toInt() == 2;
                QCOMPARE(window->cxGrid1DBTableView1->rowStyle(r).foreground == QColor(Qt::red), cancelled);
                if (cancelled) {
                    ++red;
                    QCOMPARE(moves->value(r, moves->fieldIndex("MIKTAR")).toDouble(), 1.0);
                }
            }
            QCOMPARE(red, 1);
            // by date, every movement dated: yesterday's receipt first
            const int tarih = moves->fieldIndex("TARIH");
            for (int r = 0; r < moves->recordCount(); ++r)
                QVERIFY(moves->value(r, tarih).toDateTime().isValid());
            QCOMPARE(moves->value(0, moves->fieldIndex("MIKTAR_2")).toDouble(), 10.0);
            QVERIFY(moves->value(0, tarih).toDateTime() < QDateTime::currentDateTime().addSecs(-3600));
            screenshot(window, "L_StokHareket");
            auto sum = [&](const char* column) {
                double s = 0;
                for (int r = 0; r < moves->recordCount(); ++r)
                    s += moves->value(r, moves->fieldIndex(QLatin1String(column))).toDouble();
                return s;
            };
            QCOMPARE(sum("MIKTAR_2"), 10.0);
            QCOMPARE(sum("MIKTAR"), 6.0);  // issue 3, sale 2, cancelled sale 1
            QCOMPARE(window->cxGrid1DBTableView1->view()->model()->headerData(
                         moves->fieldIndex("MIKTAR_2"), Qt::Horizontal).toString(), QString("GIRIS"));
            window->close();
        });
        products.btn_Hareketler->click();
        QVERIFY(seen);
        QVERIFY(!dm().qryStokHareket->isActive());
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // The main window's "[Yeni]-…" items open the card on the document it started, with nothing
    // to move through; the ordinary physical-stock list opens the product card on Enter.
    void mainWindowItemsAndTheOrdinaryList()
    {
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        windowkit::CommandRegistry commands;
        stock::registerCommands(commands);
        data::WorkQueries work(dm());
        const windowkit::CommandContext context{dm(), work, w->folder()};
        const QList<std::tuple<const char*, stock::DocumentKind, const char*>> items{
            {"TF_StokGiris", stock::DocumentKind::Purchase, "[Yeni]-Stok Giriş"},
            {"TF_StokCikis", stock::DocumentKind::Issue, "[Yeni]-Stok Çıkış"}};
        for (const auto& [name, kind, caption] : items) {
            stock::startDocument(dm(), kind);
            QStringList seen;
            auto look = [&](stock::DocumentCard* card) {
                seen << card->windowTitle() << card->lbl_Turu->text();
                QVERIFY(!card->btn_prev->isEnabled() && !card->btn_next->isEnabled());
                card->btn_Kaydet->click();
                card->close();
            };
            if (QLatin1String(name) == QLatin1String("TF_StokGiris"))
                whenModal<TF_StokGiris>([&](TF_StokGiris* c) { look(c); });
            else
                whenModal<TF_StokCikis>([&](TF_StokCikis* c) { look(c); });
            (*commands.find(windowkit::Surface::MainWindow, QLatin1String(name)))(context);
            QCOMPARE(seen, QStringList({QString::fromUtf8(caption), stock::documentType(kind).turu}));
        }

        bool opened = false;
        whenModal<TL_FzkStok>([&](TL_FzkStok* list) {
            QVERIFY(dm().Q_Stok->locate("STOK_ID", un));
            whenModal<TF_Stok>([&](TF_Stok* card) {
                opened = true;
                QCOMPARE(card->windowTitle(), QString("[Düzelt]-Stok"));
                QCOMPARE(card->cxDBTextEdit2->text(), QString("UN"));
                card->close();
            });
            pressEnter(list->edt_StokAra);
            QVERIFY(list->isVisible());  // the ordinary list stays
            list->close();
        });
        (*commands.find(windowkit::Surface::MainWindow, "TL_FzkStok"))(context);
        QVERIFY(opened);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // The inventory report and a product's extract go to the preview with what the windows read.
    void printouts()
    {
        QDir().mkpath(w->folder() + "/rapor");
        for (const char* name : {"stokenvanter", "stokextre"})
            QVERIFY(QFile::copy(QString(SV_RAPOR_DIR "/%1.xml").arg(QLatin1String(name)),
                                w->folder() + QString("/rapor/%1.xml").arg(QLatin1String(name))));
        receive(kola, "7");
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        int previews = 0;
        {
            TrStok report(dm());
            report.rg_Opsiyon->setItemIndex(int(stock::InventoryOption::InStock));
            whenModal<report::PreviewWindow>([&](report::PreviewWindow* preview) {
                ++previews;
                QVERIFY(!preview->findNext("AYRAN"));  // nothing of it in stock
                QVERIFY(preview->findNext("KOLA"));
                preview->close();
            });
            report.btn_Yazdir->click();
        }
        {
            TL_FzkStok list(dm());
            QVERIFY(dm().Q_Stok->locate("STOK_ID", kola));
            whenModal<TL_StokHareket>([&](TL_StokHareket* window) {
                whenModal<report::PreviewWindow>([&](report::PreviewWindow* preview) {
                    ++previews;
                    QVERIFY(preview->findNext("STOK EKSTRESİ"));
                    QVERIFY(preview->findNext("KOLA"));
                    preview->close();
                });
                window->btn_Yazdir->click();
                window->close();
            });
            list.btn_Hareketler->click();
        }
        QCOMPARE(previews, 2);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // Two workstations receiving the same product at the same moment both count: neither waits
    // for the other nor is refused, and the quantity on hand is the sum.
    void twoWorkstationsReceivingTheSameProduct()
    {
        Workstation other(w->mainDb());
        logIn(other.dm(), "admin");
        stock::startDocument(dm(), stock::DocumentKind::Purchase);
        stock::startDocument(other.dm(), stock::DocumentKind::Purchase);
        stock::addProductLine(dm(), kola);
        stock::addProductLine(other.dm(), kola);
        stock::addProductLine(dm(), kola);      // 1
        stock::addProductLine(other.dm(), kola);
        stock::addProductLine(other.dm(), kola);  // 2
        stock::saveDocument(other.dm());
        stock::saveDocument(dm());
        QCOMPARE(envanter(kola), 3.0);
        QCOMPARE(committedCount("SELECT COUNT(*) FROM T_FATURA"), 2);
    }

    // A quantity typed over a line another workstation changed since it was read is refused and
    // the line shows what the other stored.
    void typedQuantityOverAChangedLineIsRefused()
    {
        receive(kola, "5");
        Workstation other(w->mainDb());
        logIn(other.dm(), "admin");
        stock::openDocumentList(other.dm(), stock::kReceipt);
        stock::openDocumentList(dm(), stock::kReceipt);
        stock::addProductLine(other.dm(), kola);  // 6, saved
        stock::saveDocument(other.dm());

        ui::ScriptedPrompter p;
        p.expectError();
        ui::ScopedPrompter scope(p);
        TF_StokGiris card(dm(), true);
        typeQuantity(card, dm(), "9");
        QCOMPARE(dm().Q_FaturaHareket->field("MIKTAR_2").asFloat(), 6.0);
        QCOMPARE(envanter(kola), 6.0);
        QVERIFY2(p.ok(), qPrintable(p.report()));
        QVERIFY(p.shownTexts().join("").contains(data::lineChangedText()));
    }

    // Without the products right the stock windows show products but change none.
    void productEditingNeedsTheRight()
    {
        execCommitted(w->mainDb(), "INSERT INTO T_KULLANICI (KULLANICI_ADI) VALUES ('depo')");
        execCommitted(w->mainDb(), "INSERT INTO T_KULLANICI_HAREKET (KULLANICI_ID, MODUL_STOK) "
                                   "SELECT KULLANICI_ID, 'False' FROM T_KULLANICI WHERE KULLANICI_ADI = 'depo'");
        logIn(dm(), "depo");
        ui::ScriptedPrompter p;
        p.expectMessage(stock::kNoProductRight);
        ui::ScopedPrompter scope(p);
        {
            TL_FzkStok list(dm());
            list.btn_YeniStok->click();
            QVERIFY(!dm().Q_Stok->isEditing());
        }
        stock::startDocument(dm(), stock::DocumentKind::Purchase);
        TF_StokGiris card(dm());
        addProduct(card, kola);
        bool shown = false;
        whenModal<TF_Stok>([&](TF_Stok* product) {
            shown = true;
            QVERIFY(!product->btn_Kaydet->isEnabled());
            QVERIFY(product->cxDBTextEdit2->isReadOnly());
            product->close();
        });
        card.btn_Duzenle->click();
        QVERIFY(shown);
        card.btn_Kaydet->click();
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }
};

QTEST_MAIN(TestStockDocuments)
#include "tst_stockdocuments.moc"
