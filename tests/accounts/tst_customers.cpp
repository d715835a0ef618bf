// Customer accounts: balances from the three kinds of movement, the money cards and what they
// offer, deleting, the card and its code, picking a customer and the delivery note.
#include "accounts/customermovementcard.h"
#include "accounts/customers.h"
#include "accounts/registration.h"
#include "accounts/u_F_Cari.h"
#include "accounts/u_L_Cari.h"
#include "data/numbering.h"
#include "data/u_Degiskenler.h"
#include "platform/text/workstation.h"
#include "platform/ui/scriptedprompter.h"
#include "settlement/checkclose.h"
#include "tables/orderentry.h"
#include "windowtest.h"
#include "workstation.h"

#include <QApplication>
#include <QtTest>

using namespace sv;
namespace acc = sv::accounts;
using acc::CustomerMovement;

// Qt Test case for customer accounts, with each test on a fresh workstation, scripted prompter and
// work queries that cleanup tears down after checking the script. The helpers seed data.
// customer() inserts a T_CARI row and returns its id. creditSale() sells one product at a table
// and closes that check on account. enter() answers a CustomerMovementCard as soon as
// TL_Cari::yeniHareket opens it. Tests assert both the open datasets (Q_Cari, qry_Cari_Hareket,
// Q_Adisyon) and committed rows, and a second Workstation over the same main database checks what
// happens across workstations.
class TestCustomers : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Workstation> w;
    std::unique_ptr<data::WorkQueries> work;
    // Queued answers and expected messages for the dialogs the code under test raises; cleanup
    // fails the test unless p->ok().
    std::unique_ptr<ui::ScriptedPrompter> p;
    std::unique_ptr<ui::ScopedPrompter> scope;

    data::Tdm& dm() { return w->dm(); }
    QVariant committed(const QString& sql) { return test::committed(w->mainDb(), sql); }
    // Every customer gets code 'K' and is found again by name, so each test uses distinct names.
    int customer(const char* name, const char* phone = "", const char* address = "", const char* address2 = "")
    {
        dm().IBTransaction1.execute(QStringLiteral("INSERT INTO T_CARI (CARI_KODU, CARI_ADI, TELEFON, ADRES, ADRES2) "
                                                   "VALUES ('K', '%1', '%2', '%3', '%4')")
                                        .arg(QString::fromUtf8(name), QString::fromUtf8(phone),
                                             QString::fromUtf8(address), QString::fromUtf8(address2)));
        dm().commitMain();
        return committed(QStringLiteral("SELECT CARI_ID FROM T_CARI WHERE CARI_ADI = '%1'").arg(QString::fromUtf8(name))).toInt();
    }
    // A sale on credit of the product at table `masa`; the check's id.
    int creditSale(int masa, int cari, const char* product)
    {
        // Opens the sales tables, then selects the table, so the product line lands on that
        // table's check.
        data::Tdegiskenler(dm(), *work).SatisTablolariAc();
        dm().Q_Masa->locate("MASA_ID", masa);
        tables::AddProductLine(dm(), *work, committed(QStringLiteral("SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = '%1'")
                                                          .arg(QString::fromUtf8(product))).toInt());
        // Read before closing, since the check is closed in the next step.
        const int check = dm().Q_Adisyon->field("ADISYON_ID").asInteger();
        // On-account payment puts the check's total on the customer as debt.
        settlement::closeCheck(dm(), *work, settlement::Payment::onAccount(cari));
        return check;
    }
    // Enters a movement of the kind for the current customer through its card.
    void enter(TL_Cari& list, CustomerMovement movement, const QString& amount, QString* offered = nullptr)
    {
        // The handler is queued before yeniHareket, because that call opens the card modally and
        // returns only once the card closes.
        test::whenModal<CustomerMovementCard>([&](CustomerMovementCard* card) {
            // Records "title|accounts|current", for example "[Yeni]-GELEN EFT|VADESİZ|VADESİZ".
            if (offered && card->cxDBLookupComboBox1) {
                QStringList names;
                for (int i = 0; i < card->cxDBLookupComboBox1->count(); ++i)
                    names << card->cxDBLookupComboBox1->itemText(i);
                *offered = card->windowTitle() + "|" + names.join(",") + "|" + card->cxDBLookupComboBox1->currentText();
            }
            card->cxDBTextEdit2->setFocus();
            test::type(card->cxDBTextEdit2, amount);
            QTest::mouseClick(card->btn_Kaydet, Qt::LeftButton);
        });
        list.yeniHareket(movement);
    }

private slots:
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void init()
    {
        p = std::make_unique<ui::ScriptedPrompter>();
        scope = std::make_unique<ui::ScopedPrompter>(*p);
        w = std::make_unique<test::Workstation>();
        // This user name is what the deletion checks expect on removed rows.
        w->setAyar("KULLANICI_ADI", "admin");
        w->setAyar("NAKIT_FIS_FT", "False");
        w->setAyar("VERESIYE_FIS_FT", "False");
        w->setDokunmatik("MASA_ZAMANLAYICI", "False");
        work = std::make_unique<data::WorkQueries>(dm());
        // User 1 is made current; pickerPicksAndNothingElseWithoutTheRight changes that user's
        // rights.
        dm().Q_Kullanici->open();
        dm().Q_Kullanici->locate("KULLANICI_ID", 1);
    }
    void cleanup()
    {
        // Checked first, while the objects that raised the prompts still exist.
        QVERIFY2(p->ok(), qPrintable(p->report()));
        work.reset();
        w.reset();
        scope.reset();
        p.reset();
    }

    // A credit sale of 80 and a cash collection of 50 leave the customer owing 30; the
    // collection is the register's income too.
    void balanceAddsUpTheThreeKindsOfMovement()
    {
        const int cari = customer("AHMET YILMAZ");
        // Price 80, so the credit sale books a debt of 80.
        dm().IBTransaction1.execute("UPDATE T_STOK SET SATIS_FIYATI = 80 WHERE STOK_ADI = 'ADANA KEBAP'");
        dm().commitMain();
        const int check = creditSale(3, cari, "ADANA KEBAP");
        TL_Cari list(dm(), *work, w->folder());
        QVERIFY(dm().Q_Cari->locate("CARI_ID", cari));
        enter(list, CustomerMovement::CashCollection, "50");
        // BORC 80 from the sale, ALACAK 50 from the collection, BAKIYE 80 - 50 = 30.
        QCOMPARE(committed(QStringLiteral("SELECT CAST(BORC AS INTEGER) || ':' || CAST(ALACAK AS INTEGER) || ':' || "
                                          "CAST(BAKIYE AS INTEGER) FROM T_CARI WHERE CARI_ID = %1").arg(cari)).toString(),
                 QString("80:50:30"));
        QCOMPARE(dm().Q_Cari->field("BAKIYE").asFloat(), 30.0);  // the list shows it at once
        // Two rows: the check's voucher and the collection.
        QCOMPARE(dm().qry_Cari_Hareket->recordCount(), 2);
        // The cash collection also books an income on MERKEZ KASA, with TURU_ID 1 and type NAKİT
        // TAHSİLAT.
        QCOMPARE(committed(QStringLiteral("SELECT K.KASA_ADI || ':' || H.TURU_ID || ':' || H.ISLEM_TIPI FROM T_KASA_HAREKET H "
                                          "JOIN T_KASA K ON K.KASA_ID = H.KASA_ID WHERE H.CARI_ID = %1").arg(cari)).toString(),
                 QString("MERKEZ KASA:1:NAKİT TAHSİLAT"));
        // the check's voucher goes only with its check; a hand-made one goes after the question
        QVERIFY(dm().qry_Cari_Hareket->locate("ADISYON_ID", check));
        // On the check's voucher the question comes first and the refusal follows even after a
        // yes.
        p->answerQuestion(true, "Cari Fiş Hareketi silinecek! Onaylıyor musunuz?")
            .expectMessage("Bağlı adisyonlar manuel silinemez!");
        list.hareketSil();
        // A customer with movements cannot be deleted.
        p->expectMessage("hareket gören cari silinemez!");
        list.sil();
        // The row with MODUL_ID 2 is the collection, as its deletion shows.
        QVERIFY(dm().qry_Cari_Hareket->locate("MODUL_ID", 2));
        p->answerQuestion(true, "Cari Fiş Hareketi silinecek! Onaylıyor musunuz?");
        list.hareketSil();
        // With the collection gone, only the sale's 80 remains.
        QCOMPARE(committed(QStringLiteral("SELECT BAKIYE FROM T_CARI WHERE CARI_ID = %1").arg(cari)).toDouble(), 80.0);
        // The linked register row is marked deleted in the database at once.
        QCOMPARE(committed("SELECT SILME_ID FROM T_KASA_HAREKET").toInt(), 2);  // committed at once
        QCOMPARE(dm().qry_Cari_Hareket->recordCount(), 1);
        // a movement given to another customer takes its money with it
        const int other = customer("AYŞE KAYA");
        // A direct update moves the check's voucher to the other customer; both balances follow,
        // from 80 to 0 and from 0 to 80.
        dm().IBTransaction1.execute(QStringLiteral("UPDATE T_DEKONT_HAREKET SET CARI_ID = %1 WHERE ADISYON_ID = %2").arg(other).arg(check));
        dm().commitMain();
        QCOMPARE(committed(QStringLiteral("SELECT LIST(CAST(BAKIYE AS INTEGER)) FROM (SELECT BAKIYE FROM T_CARI "
                                          "WHERE CARI_ID IN (%1, %2) ORDER BY CARI_ID)").arg(cari).arg(other)).toString(),
                 QString("0,80"));
    }

    // Each kind offers its own accounts and starts on the first; a change offers every account.
    void moneyCardsOfferTheirAccounts()
    {
        // A current account and a card account beside the demo's POS TERMİNALİ, so each kind has
        // one account of its own.
        dm().IBTransaction1.execute("INSERT INTO T_BANKA (BANKA_ADI, HESAP_TIPI) VALUES ('VADESİZ', 'CARI')");
        dm().IBTransaction1.execute("INSERT INTO T_BANKA (BANKA_ADI, HESAP_TIPI) VALUES ('ŞİRKET KARTI', 'KART')");
        dm().commitMain();
        const int cari = customer("MEHMET DEMİR");
        TL_Cari list(dm(), *work, w->folder());
        QVERIFY(dm().Q_Cari->locate("CARI_ID", cari));
        QString offered;
        // A card collection offers only the POS account and starts on it.
        enter(list, CustomerMovement::CardCollection, "10", &offered);
        QCOMPARE(offered, QString("[Yeni]-POS TAHSİLAT|POS TERMİNALİ|POS TERMİNALİ"));
        enter(list, CustomerMovement::TransferIn, "20", &offered);
        QCOMPARE(offered, QString("[Yeni]-GELEN EFT|VADESİZ|VADESİZ"));
        enter(list, CustomerMovement::CardPayment, "5", &offered);
        QCOMPARE(offered, QString("[Yeni]-KART ÖDEME|ŞİRKET KARTI|ŞİRKET KARTI"));
        enter(list, CustomerMovement::CreditVoucher, "7", &offered);
        // Bank rows for the card collection, the transfer and the card payment; the credit voucher
        // adds none.
        QCOMPARE(committed(QStringLiteral("SELECT LIST(B.BANKA_ADI || '=' || CAST(COALESCE(H.GIREN, -H.CIKAN) AS INTEGER) || '/' || H.ISLEM_TIPI, ';') "
                                          "FROM T_BANKA_HAREKET H JOIN T_BANKA B ON B.BANKA_ID = H.BANKA_ID WHERE H.CARI_ID = %1").arg(cari))
                     .toString().split(';').size(), 3);
        // Collections and the credit voucher lower the balance and the card payment raises it: -10
        // - 20 + 5 - 7 = -32.
        QCOMPARE(committed(QStringLiteral("SELECT BAKIYE FROM T_CARI WHERE CARI_ID = %1").arg(cari)).toDouble(), -10 - 20 + 5 - 7.0);
        if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS")) {
            list.resize(1200, 700);
            list.show();
            QApplication::processEvents();
            list.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/cari.png");
            // The pending row is begun only for the screenshot and dropped after it through the
            // cash source.
            QVERIFY(acc::startCustomerMovement(dm(), CustomerMovement::CashCollection));
            auto shot = makeCustomerMovementCard(dm(), acc::kindOf(CustomerMovement::CashCollection), nullptr);
            shot->show();
            QApplication::processEvents();
            shot->grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/carikasa.png");
            acc::cancelCustomerMovement(dm(), acc::MovementSource::Cash);
            list.hide();
        }
        // a change of the card collection offers every account and keeps its own
        QVERIFY(dm().qry_Cari_Hareket->locate("ISLEM_TIPI", "POS TAHSİLAT"));
        QString changed;
        test::whenModal<CustomerMovementCard>([&](CustomerMovementCard* card) {
            changed = card->windowTitle() + "|" + QString::number(card->cxDBLookupComboBox1->count()) + "|" +
                      card->cxDBLookupComboBox1->currentText() + "|" + card->cxDBTextEdit2->text();
            card->close();
        });
        list.hareketDuzelt();
        // The change lists all 3 accounts, keeps POS TERMİNALİ and shows the amount in Turkish
        // form as "10,00".
        QCOMPARE(changed, QString("[Düzelt]-Banka Tahsilat|3|POS TERMİNALİ|10,00"));
        // an empty amount is refused, zero is an amount
        QVERIFY(acc::startCustomerMovement(dm(), CustomerMovement::DebitVoucher));
        auto card = makeCustomerMovementCard(dm(), acc::kindOf(CustomerMovement::DebitVoucher), nullptr);
        // A debit voucher's card has no account box.
        QVERIFY(!card->accountBox);
        p->expectMessage("Tutar giriniz!");
        QTest::mouseClick(card->btn_Kaydet, Qt::LeftButton);
        // After the refusal of an empty amount, "0" is accepted and stored as GIREN 0.
        test::type(card->cxDBTextEdit2, "0");
        QTest::mouseClick(card->btn_Kaydet, Qt::LeftButton);
        QCOMPARE(card->result(), int(QDialog::Accepted));
        QCOMPARE(committed(QStringLiteral("SELECT COUNT(*) FROM T_DEKONT_HAREKET WHERE GIREN = 0 AND CARI_ID = %1").arg(cari)).toInt(), 1);
    }

    void cardChecksAndDrawsItsCode()
    {
        TL_Cari list(dm(), *work, w->folder());
        // The card opens modally inside yeniCari, so all its steps run in this handler.
        test::whenModal<TF_Cari>([this](TF_Cari* card) {
            QCOMPARE(card->windowTitle(), QString("[Yeni]-Cari Kart"));
            p->expectMessage("Cari Kodunu giriniz!");
            QTest::mouseClick(card->btn_Kaydet, Qt::LeftButton);
            // Uret fills an empty code; a second press keeps it.
            QTest::mouseClick(card->btn_Uret, Qt::LeftButton);
            const QString code = card->cxDBTextEdit1->text();
            QVERIFY(!code.isEmpty());
            QTest::mouseClick(card->btn_Uret, Qt::LeftButton);  // a code already there stays
            QCOMPARE(card->cxDBTextEdit1->text(), code);
            p->expectMessage("Cari Adini giriniz!");
            QTest::mouseClick(card->btn_Kaydet, Qt::LeftButton);
            // The apostrophe goes into the stored name unchanged.
            test::type(card->cxDBTextEdit2, "O'NEIL CAFE");
            QTest::mouseClick(card->btn_Kaydet, Qt::LeftButton);
            QVERIFY(card->isVisible());  // the card stays open
            // Expected when Yeni is pressed after the save; closing the card then asks the unsaved
            // question, answered yes.
            p->expectMessage("Yeni kayıt modundasınız!");
            test::type(card->cxDBTextEdit2, "X");
            QTest::mouseClick(card->btn_Yeni, Qt::LeftButton);
            p->answerQuestion(true, TF_Cari::notSavedQuestion());
            card->close();
        });
        list.yeniCari();
        // The quote is doubled in this SQL literal to match the stored name.
        QCOMPARE(committed("SELECT COUNT(*) FROM T_CARI WHERE CARI_ADI = 'O''NEIL CAFE'").toInt(), 1);
        // the search takes the typed text as it is, quote included
        test::type(list.edt_CariAra, "O'NE");
        QCOMPARE(dm().Q_Cari->recordCount(), 1);
        // two workstations drawing codes get different ones
        test::Workstation other(w->mainDb());
        // Each of two workstations on one database draws a different code.
        QVERIFY(data::drawCode(dm(), data::CodeKind::Cari) != data::drawCode(other.dm(), data::CodeKind::Cari));
    }

    // Opened to pick, the list returns the customer double clicked; without the customer right it
    // offers only the search and the pick.
    void pickerPicksAndNothingElseWithoutTheRight()
    {
        // "ZEYNEP A" matches this name but not "ZEYNEP ÇELİK".
        const int cari = customer("ZEYNEP AK");  // beside the demo's "ZEYNEP ÇELİK"
        // Takes the customer right from user 1; the reopen makes dm() see it.
        dm().IBTransaction1.execute("UPDATE T_KULLANICI_HAREKET SET MODUL_CARI = 'False' WHERE KULLANICI_ID = 1");
        dm().commitMain();
        dm().Q_KullaniciHareket->reopen();
        windowkit::CommandRegistry commands;
        acc::registerCommands(commands);
        const windowkit::CommandContext context{dm(), *work, w->folder()};
        bool enabled = true;
        // Records whether the new customer or cash collection button is enabled, then searches and
        // picks as a double click would.
        test::whenModal<TL_Cari>([&](TL_Cari* list) {
            enabled = list->findChild<QWidget*>("btn_YeniCari")->isEnabled() ||
                      list->findChild<QWidget*>("btn_NakitTahsilat")->isEnabled();
            QVERIFY(list->edt_CariAra->isEnabled());
            test::type(list->edt_CariAra, "ZEYNEP A");
            list->customerChosen();
        });
        // Opens the list modally and returns the picked customer's id and name.
        const auto picked = commands.pickCustomer(context, windowkit::CustomerPick::CreditSale);
        QVERIFY(!enabled);
        QVERIFY(picked);
        QCOMPARE(picked->id, cari);
        QCOMPARE(picked->name, QString("ZEYNEP AK"));
        // and the main window's "Cari" opens nothing without the right
        (*commands.find(windowkit::Surface::MainWindow, "TL_Cari"))(context);
    }

    void deliveryCustomerGoesOntoTheOpenCheck()
    {
        const int cari = customer("ALİ VELİ", "5551234", "Çiçek Sk. 3", "Kadıköy");
        // No phone and no second address, to show how empty parts fall out of the note.
        const int bare = customer("ADRESSİZ", "", "Ana Cd. 1", "");
        data::Tdegiskenler(dm(), *work).SatisTablolariAc();
        dm().Q_Masa->locate("MASA_ID", 4);
        // Product 1 opens a check on table 4.
        tables::AddProductLine(dm(), *work, 1);
        const int check = dm().Q_Adisyon->field("ADISYON_ID").asInteger();
        // Opened so Q_Cari can be positioned on a customer.
        acc::openCustomerList(dm());
        // The note is phone, "#", then both address lines run together, so an empty phone leaves
        // "#Ana Cd. 1". The second attach replaces the first customer on the same check.
        for (auto [id, note] : {std::pair{cari, "5551234#Çiçek Sk. 3Kadıköy"}, std::pair{bare, "#Ana Cd. 1"}}) {
            QVERIFY(dm().Q_Cari->locate("CARI_ID", id));
            QVERIFY(acc::attachDeliveryCustomer(dm(), id));
            QCOMPARE(committed(QStringLiteral("SELECT CARI_ID || '|' || ACIKLAMA FROM T_ADISYON WHERE ADISYON_ID = %1").arg(check)).toString(),
                     QStringLiteral("%1|%2").arg(id).arg(QString::fromUtf8(note)));
            QCOMPARE(dm().Q_Adisyon->field("ACIKLAMA").asString(), QString::fromUtf8(note));
        }
        // a check closed on another workstation takes no customer
        test::Workstation other(w->mainDb());
        // Closing the check on the other workstation makes the attach fail here, and the check
        // keeps the customer attached last.
        other->IBTransaction1.execute(QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = 1 WHERE ADISYON_ID = %1").arg(check));
        other->commitMain();
        QVERIFY(dm().Q_Cari->locate("CARI_ID", cari));
        QVERIFY(!acc::attachDeliveryCustomer(dm(), cari));
        QCOMPARE(committed(QStringLiteral("SELECT CARI_ID FROM T_ADISYON WHERE ADISYON_ID = %1").arg(check)).toInt(), bare);
    }

    void extractListsTheCustomersMovements()
    {
        const int cari = customer("EKSTRE TEST");
        // Each sale closes its own check, so the customer gets two movements.
        creditSale(2, cari, "ÇAY");
        creditSale(2, cari, "ÇAY");
        acc::openCustomerList(dm());
        QVERIFY(dm().Q_Cari->locate("CARI_ID", cari));
        // Without a range the null dates are ignored and both movements come out.
        acc::prepareExtract(dm(), *work, acc::customerLedger(dm()), false, QDate(), QDate());
        QCOMPARE((*work)[7].recordCount(), 2);
        QCOMPARE(dm().Report.dt_Dataset1, dm().Q_Cari);
        // A range ending yesterday leaves out today's sales.
        acc::prepareExtract(dm(), *work, acc::customerLedger(dm()), true, QDate::currentDate().addDays(-2),
                            QDate::currentDate().addDays(-1));
        QCOMPARE((*work)[7].recordCount(), 0);
    }
};

QTEST_MAIN(TestCustomers)
#include "tst_customers.moc"
