// The product, group, button-order and unit windows, driven through their controls and the
// scripted prompter; the cards' prior and next buttons (the product card and the table card).
#include "admin/u_F_Masa.h"
#include "data/cardrules.h"
#include "stock/products.h"
#include "stock/u_F_Grubu.h"
#include "stock/u_F_Stok.h"
#include "stock/u_L_Birim.h"
#include "stock/u_L_Grubu.h"
#include "stock/u_L_Stok.h"
#include "stock/u_L_StokSN.h"
#include "platform/report/widgets/previewwindow.h"
#include "platform/text/workstation.h"
#include "platform/ui/scriptedprompter.h"
#include "windowtest.h"
#include "workstation.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTableView>
#include <QtTest>

using namespace sv;
using test::Workstation;
using test::committed;
using test::execCommitted;
using test::type;
using test::whenModal;

namespace {

// This is the message shown when a new card is asked for while a row is still being added or
// edited.
const QString kNewRefused = "kayıt ekleme yada düzenleme modunda yeni kart açılamaz";

}  // namespace

class TestStockWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<Workstation> w;
    // The work queries are built from w's data module, so cleanup destroys them before w.
    std::unique_ptr<data::WorkQueries> work;
    data::Tdm& dm() { return w->dm(); }

    void logIn(const QString& user)
    {
        dm().Q_Kullanici->close();
        dm().Q_Kullanici->open();
        QVERIFY(dm().Q_Kullanici->locate("KULLANICI_ADI", user));
    }
    // Counts committed T_STOK rows matching a WHERE clause written by the test itself.
    int count(const QString& where) const
    {
        return committed(w->mainDb(), "SELECT COUNT(*) FROM T_STOK WHERE " + where).toInt();
    }

private slots:
    void init()
    {
        // The locale is set before the workstation is created, so upper-casing uses the Turkish
        // dotted İ and prices read the comma as the decimal separator.
        text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        w = std::make_unique<Workstation>();
        work = std::make_unique<data::WorkQueries>(dm());
        logIn("admin");
    }
    void cleanup()
    {
        work.reset();
        w.reset();
    }

    void productCardValidation_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        // When a row's message is empty, the card is expected to store the product; otherwise the
        // message is expected and focus should land on the named control.
        QTest::addColumn<QString>("message");  // empty: stored
        QTest::addColumn<QString>("focused");
        QTest::newRow("no code") << "" << "pide" << "5" << "Kodunu giriniz!" << "cxDBTextEdit1";
        QTest::newRow("no name") << "P1" << "" << "5" << "Adını giriniz!" << "cxDBTextEdit2";
        QTest::newRow("no price") << "P1" << "pide" << "" << "fiyatı giriniz!" << "cxDBTextEdit3";
        QTest::newRow("zero price") << "P1" << "pide" << "0" << "" << "";
        QTest::newRow("price with decimals") << "P1" << "pide" << "12,5" << "" << "";
    }
    void productCardValidation()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        ui::ScriptedPrompter p;
        if (!message.isEmpty())
            p.expectMessage(message);
        ui::ScopedPrompter scope(p);
        TL_Stok list(dm(), *work);
        list.show();
        // The handler runs when a TF_Stok opens modally. Here that happens inside the click on
        // btn_YeniStok at 480, so these checks run before that click returns.
        whenModal<TF_Stok>([&](TF_Stok* card) {
            QCOMPARE(card->windowTitle(), QString("[Yeni]-Stok"));
            type(card->cxDBTextEdit1, code);
            type(card->cxDBTextEdit2, name);
            type(card->cxDBTextEdit3, price);
            QTest::mouseClick(card->btn_Kaydet, Qt::LeftButton);
            if (!message.isEmpty()) {
                QCOMPARE(card->focusWidget() ? card->focusWidget()->objectName() : QString(), focused);
                // After a refused save, KayitModu stays 2: the row is still being entered. After a
                // stored save it is 0.
                QCOMPARE(dm().flags.KayitModu, 2);
                // leave without storing
                p.answerQuestion(true, "Kart kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?");
            } else {
                QCOMPARE(dm().flags.KayitModu, 0);
            }
            card->close();
            QVERIFY(!card->isVisible());
        });
        QTest::mouseClick(list.btn_YeniStok, Qt::LeftButton);
        QVERIFY2(p.ok(), qPrintable(p.report()));
        // Only the rows that pass store P1. A new product gets EK_MENU as the text "False", and
        // "12,5" is stored as 12.5.
        QCOMPARE(count("STOK_KODU = 'P1'"), message.isEmpty() ? 1 : 0);
        if (message.isEmpty()) {
            QCOMPARE(committed(w->mainDb(), "SELECT EK_MENU FROM T_STOK WHERE STOK_KODU = 'P1'").toString(),
                     QString("False"));
            QCOMPARE(committed(w->mainDb(), "SELECT SATIS_FIYATI FROM T_STOK WHERE STOK_KODU = 'P1'").toDouble(),
                     price == "0" ? 0.0 : 12.5);
        }
    }

    // Pressing new while a typed card is open shows kNewRefused and keeps the card. The typed name
    // survives, upper-cased with the Turkish dotted İ, in both the control and Q_Stok.
    void newPressedTwiceKeepsTheTypedCard()
    {
        ui::ScriptedPrompter p;
        p.expectMessage(kNewRefused);
        ui::ScopedPrompter scope(p);
        stock::openProductList(dm());
        QVERIFY(stock::newProductCard(dm()));
        TF_Stok card(dm());
        card.show();
        type(card.cxDBTextEdit2, "simit");
        QTest::mouseClick(card.btn_Yeni, Qt::LeftButton);
        QCOMPARE(card.cxDBTextEdit2->text(), QString("SİMİT"));
        QCOMPARE(dm().Q_Stok->field("STOK_ADI").asString(), QString("SİMİT"));
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // A card's prior and next move its list's row, never off a row still being entered: that row
    // is saved (with the card's checks) or abandoned first.
    void cardStepsKeepARowBeingEntered_data()
    {
        QTest::addColumn<bool>("tableCard");
        QTest::newRow("product card") << false;
        QTest::newRow("table card") << true;
    }
    void cardStepsKeepARowBeingEntered()
    {
        QFETCH(bool, tableCard);
        ui::ScriptedPrompter p;
        p.answerQuestion(true, data::kCardNotSaved);
        ui::ScopedPrompter scope(p);
        // The same steps run over both lists. Q_Masa is opened directly, while products go through
        // openProductList.
        ds::Dataset* rows = tableCard ? dm().Q_Masa : dm().Q_Stok;
        const QString table = tableCard ? "T_MASA" : "T_STOK";
        if (tableCard)
            rows->open();
        else
            stock::openProductList(dm());
        // The stored row count is taken before any step, so the final count can show that nothing
        // was added.
        const int stored = committed(w->mainDb(), "SELECT COUNT(*) FROM " + table).toInt();
        // Starting on row 1, next moves to 2 and prior moves back to 1 while no row is pending.
        rows->moveTo(1);
        // The unique_ptr owns whichever card is built. The button and edit pointers below point
        // into that card and are valid only while it lives.
        std::unique_ptr<QDialog> card;
        QPushButton *prior, *next, *fresh, *leave;
        QLineEdit* name;
        if (tableCard) {
            auto* c = new TF_Masa(dm());
            prior = c->btn_prev, next = c->btn_next, fresh = c->btn_Yeni, leave = c->btn_Vazgec, name = c->cxDBTextEdit1;
            card.reset(c);
        } else {
            auto* c = new TF_Stok(dm());
            prior = c->btn_prev, next = c->btn_next, fresh = c->btn_Yeni, leave = c->btn_Vazgec, name = c->cxDBTextEdit2;
            card.reset(c);
        }
        card->show();
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(rows->currentRow(), 2);
        QTest::mouseClick(prior, Qt::LeftButton);
        QCOMPARE(rows->currentRow(), 1);

        QTest::mouseClick(fresh, Qt::LeftButton);
        QVERIFY(data::rowPending(dm()));
        name->setFocus();
        type(name, "yeni");
        const QString typed = name->text();
        QVERIFY(!typed.isEmpty());
        // With a new row pending, prior and next must leave it in Insert state with the typed text
        // still there.
        for (QPushButton* step : {prior, next}) {
            QTest::mouseClick(step, Qt::LeftButton);
            QCOMPARE(rows->state(), ds::State::Insert);  // neither posted nor dropped
            QCOMPARE(name->text(), typed);
        }
        // The scripted answer yes to kCardNotSaved abandons the row, so after the commit the table
        // holds exactly the count stored before.
        QTest::mouseClick(leave, Qt::LeftButton);  // abandoned after the question
        QVERIFY(!card->isVisible());
        QVERIFY(!data::rowPending(dm()));
        dm().commitMain();
        QCOMPARE(committed(w->mainDb(), "SELECT COUNT(*) FROM " + table).toInt(), stored);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // STOK_CASE decides whether the typed name is upper-cased. The code comes out the same under
    // both settings.
    void typedCase_data()
    {
        QTest::addColumn<QString>("stokCase");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("upper-case names") << "True" << "PİDE" << "pİde";
        QTest::newRow("names as typed") << "False" << "pİde" << "pİde";
    }
    void typedCase()
    {
        QFETCH(QString, stokCase);
        QFETCH(QString, name);
        QFETCH(QString, code);
        w->setAyar("STOK_CASE", stokCase);
        stock::openProductList(dm());
        stock::appendProduct(dm());
        TF_Stok card(dm());
        card.show();
        type(card.cxDBTextEdit2, "pide");
        type(card.cxDBTextEdit1, "pide");
        QCOMPARE(dm().Q_Stok->field("STOK_ADI").asString(), name);
        QCOMPARE(dm().Q_Stok->field("STOK_KODU").asString(), code);
    }

    // The first click fills in STK41, commits the counter and moves focus to the name. The second
    // click finds a code already shown, so the counter stays at 41.
    void generateButton()
    {
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        stock::openProductList(dm());
        stock::appendProduct(dm());
        TF_Stok card(dm());
        card.show();
        QTest::mouseClick(card.btn_Uret, Qt::LeftButton);
        QCOMPARE(card.cxDBTextEdit1->text(), QString("STK41"));
        QCOMPARE(card.focusWidget(), card.cxDBTextEdit2);
        QTest::mouseClick(card.btn_Uret, Qt::LeftButton);  // the field shows a code: nothing happens
        QCOMPARE(card.cxDBTextEdit1->text(), QString("STK41"));
        QCOMPARE(committed(w->mainDb(), "SELECT N_STOK_KODU FROM T_NUMARATOR").toInt(), 41);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // With STOK_CASE True, the box upper-cases while typing in the Turkish manner, so "kıy"
    // becomes "KIY" and finds KIYMALI PİDE. With False, "kıy" is kept as typed and matches no
    // stored name. Quote characters are matched literally, so the quote-trick text finds nothing.
    void searchBox_data()
    {
        QTest::addColumn<QString>("stokCase");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("rows");
        QTest::newRow("apostrophe") << "False" << "ANNE'" << "ANNE'" << 1;
        QTest::newRow("quote trick") << "False" << "' OR ''='" << "' OR ''='" << 0;
        QTest::newRow("upper-cased as typed") << "True" << "kıy" << "KIY" << 1;
        QTest::newRow("case kept") << "False" << "kıy" << "kıy" << 0;
    }
    void searchBox()
    {
        QFETCH(QString, stokCase);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, rows);
        execCommitted(w->mainDb(), "INSERT INTO T_STOK (STOK_ADI, SATIS_FIYATI) VALUES ('ANNE''NİN KEKİ', 1)");
        w->setAyar("STOK_CASE", stokCase);
        TL_Stok list(dm(), *work);
        list.show();
        type(list.edt_Source, typed);
        QCOMPARE(list.edt_Source->text(), shown);
        dm().Q_Stok->fetchAll();
        QCOMPARE(dm().Q_Stok->recordCount(), rows);
        list.close();
        // Closing the list window deactivates Q_Stok.
        QVERIFY(!dm().Q_Stok->isActive());
    }

    void productDeletionAsksAndCommits()
    {
        ui::ScriptedPrompter p;
        const QString question = "Stok kalıcı olarak silinecek! Onaylıyor musunuz?";
        // The same question is scripted twice: the first "no" keeps AYRAN, and the second "yes"
        // deletes it and commits.
        p.answerQuestion(false, question).answerQuestion(true, question);
        ui::ScopedPrompter scope(p);
        TL_Stok list(dm(), *work);
        QVERIFY(dm().Q_Stok->locate("STOK_ADI", "AYRAN"));
        QTest::mouseClick(list.btn_Sil, Qt::LeftButton);
        QCOMPARE(count("STOK_ADI = 'AYRAN'"), 1);
        QTest::mouseClick(list.btn_Sil, Qt::LeftButton);
        QCOMPARE(count("STOK_ADI = 'AYRAN'"), 0);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    void withoutTheRightProductsCannotChange()
    {
        execCommitted(w->mainDb(), "INSERT INTO T_KULLANICI (KULLANICI_ADI) VALUES ('garson')");
        // The right is stored as 'False', which does not grant product changes.
        execCommitted(w->mainDb(), "INSERT INTO T_KULLANICI_HAREKET (KULLANICI_ID, MODUL_STOK) "
                                   "SELECT KULLANICI_ID, 'False' FROM T_KULLANICI WHERE KULLANICI_ADI = 'garson'");
        logIn("garson");
        ui::ScriptedPrompter p;
        // Both list buttons are expected to report the missing right, one message each.
        p.expectMessage(stock::kNoProductRight).expectMessage(stock::kNoProductRight);
        ui::ScopedPrompter scope(p);
        TL_Stok list(dm(), *work);
        QTest::mouseClick(list.btn_YeniStok, Qt::LeftButton);
        QTest::mouseClick(list.btn_Sil, Qt::LeftButton);
        QVERIFY(!dm().Q_Stok->isEditing());
        TF_Stok card(dm());  // opened from anywhere, it only shows
        card.show();
        // Typing into a card without the right must not put Q_Stok into editing, and the card's
        // change buttons are disabled.
        type(card.cxDBTextEdit2, "X");
        QVERIFY(!dm().Q_Stok->isEditing());
        for (QWidget* b : {card.btn_Yeni, card.btn_Kaydet, card.btn_Uret, card.btn_Resim})
            QVERIFY(!b->isEnabled());
        QVERIFY2(p.ok(), qPrintable(p.report()));
        QCOMPARE(count("1 = 1"), 40);
    }

    void pictures()
    {
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        QTemporaryDir outside;
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(outside.path() + "/cay.bmp"));
        // The stored picture path points to a file that does not exist, so the card shows an empty
        // box.
        execCommitted(w->mainDb(), "UPDATE T_STOK SET RESIM_YERI = 'resim\\yok.bmp' WHERE STOK_ADI = 'ÇAY'");
        stock::openProductList(dm());
        QVERIFY(dm().Q_Stok->locate("STOK_ADI", "ÇAY"));
        TF_Stok card(dm());
        card.show();  // a missing picture leaves the box empty
        QVERIFY(card.img_Resim->pixmap().isNull());
        // Replacing choosePicture stands in for the file dialog and returns the red picture from
        // outside the program folder. That picture is copied to resim/ and stored with a forward
        // slash.
        card.choosePicture = [&](QWidget*) { return outside.path() + "/cay.bmp"; };
        QTest::mouseClick(card.btn_Resim, Qt::LeftButton);
        QCOMPARE(card.edt_ResimYeri->text(), QString("resim/cay.bmp"));
        QVERIFY(!card.img_Resim->pixmap().isNull());
        QTest::mouseClick(card.btn_Kaydet, Qt::LeftButton);
        QCOMPARE(count("RESIM_YERI = 'resim/cay.bmp'"), 1);
        QVERIFY(QFile::exists(w->folder() + "/resim/cay.bmp"));
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    void groupCard()
    {
        ui::ScriptedPrompter p;
        p.expectMessage("Grubunu tanımlayınız!");
        ui::ScopedPrompter scope(p);
        // GRUBU_CASE True upper-cases the typed group name, so "içkiler" is stored as İÇKİLER.
        w->setAyar("GRUBU_CASE", "True");
        TL_Grubu list(dm());
        whenModal<TF_Grubu>([](TF_Grubu* card) {
            QCOMPARE(card->windowTitle(), QString("[Yeni]-Grup"));
            // Saving with no name shows "Grubunu tanımlayınız!" and keeps the card open for
            // typing.
            QTest::mouseClick(card->btn_Kaydet, Qt::LeftButton);
            type(card->cxDBTextEdit2, "içkiler");
            QTest::mouseClick(card->btn_Kaydet, Qt::LeftButton);
            card->close();
            QVERIFY(!card->isVisible());
        });
        QTest::mouseClick(list.btn_YeniGrup, Qt::LeftButton);
        QVERIFY2(p.ok(), qPrintable(p.report()));
        QCOMPARE(committed(w->mainDb(), "SELECT COUNT(*) FROM T_GRUBU WHERE GRUBU = 'İÇKİLER'").toInt(), 1);
    }

    void groupDeletionCommits()
    {
        ui::ScriptedPrompter p;
        p.answerQuestion(true, "Grup ve alt detayları kalıcı olarak silinecek! Onaylıyor musunuz?");
        ui::ScopedPrompter scope(p);
        TL_Grubu list(dm());
        QVERIFY(dm().Q_Grubu->locate("GRUBU", "TATLILAR"));
        QTest::mouseClick(list.btn_Sil, Qt::LeftButton);
        // Deleting TATLILAR leaves 5 committed groups, with no commit made by the test.
        QCOMPARE(committed(w->mainDb(), "SELECT COUNT(*) FROM T_GRUBU").toInt(), 5);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    void buttonOrderWindow_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("cleared");
        // Saving clears the 6 TATLILAR positions. Abandoning, after the scripted yes, leaves 0
        // cleared.
        QTest::newRow("reset and save") << true << 6;
        QTest::newRow("reset and abandon") << false << 0;
    }
    void buttonOrderWindow()
    {
        QFETCH(bool, save);
        QFETCH(int, cleared);
        ui::ScriptedPrompter p;
        if (!save)
            p.answerQuestion(true, "Stok index Listesi kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?");
        ui::ScopedPrompter scope(p);
        TL_Grubu list(dm());
        QVERIFY(dm().Q_Grubu->locate("GRUBU", "TATLILAR"));
        whenModal<TL_StokSN>([save](TL_StokSN* index) {
            QCOMPARE(index->lbl_Grubu->text(), QString("TATLILAR"));
            QCOMPARE(index->cxGrid1DBTableView1->visibleRowCount(), 6);
            QTest::mouseClick(index->btn_Sifirla, Qt::LeftButton);
            QTest::mouseClick(save ? index->btn_Kaydet : index->btn_Cikis, Qt::LeftButton);
            QVERIFY(!index->isVisible());
        });
        QTest::mouseClick(list.btn_PanelIndex, Qt::LeftButton);
        QVERIFY2(p.ok(), qPrintable(p.report()));
        QCOMPARE(count("SIRA_NO IS NULL"), cleared);
        // Either way no other group's product loses its position, and KayitModu is back at 0.
        QCOMPARE(count("SIRA_NO IS NULL AND GRUBU <> 'TATLILAR'"), 0);
        QCOMPARE(dm().flags.KayitModu, 0);
    }

    void unitsAreStoredAndDeleted()
    {
        ui::ScriptedPrompter p;
        // The yes carries no text, so it answers the unit deletion question whatever its wording.
        p.answerQuestion(true);
        ui::ScopedPrompter scope(p);
        TL_Birim units(dm());
        units.show();
        QTest::mouseClick(units.btn_Ekle, Qt::LeftButton);
        QVERIFY(dm().Q_Birim->state() == ds::State::Insert);
        // The value is set on the field directly, the way the grid cell would.
        dm().Q_Birim->field("BIRIM").setValue("DİLİM");  // as the grid cell writes it
        QTest::mouseClick(units.btn_Kaydet, Qt::LeftButton);
        QCOMPARE(committed(w->mainDb(), "SELECT COUNT(*) FROM T_BIRIM WHERE BIRIM = 'DİLİM'").toInt(), 1);
        QVERIFY(dm().Q_Birim->locate("BIRIM", "KG"));
        // KG is deleted after the scripted yes, and the count confirms the deletion was committed.
        QTest::mouseClick(units.btn_Sil, Qt::LeftButton);
        QVERIFY2(p.ok(), qPrintable(p.report()));
        QCOMPARE(committed(w->mainDb(), "SELECT COUNT(*) FROM T_BIRIM WHERE BIRIM = 'KG'").toInt(), 0);
    }

    void menuListPrintout_data()
    {
        QTest::addColumn<bool>("templateThere");
        QTest::newRow("preview") << true;
        QTest::newRow("missing template is reported") << false;
    }
    void menuListPrintout()
    {
        QFETCH(bool, templateThere);
        if (templateThere) {
            QDir().mkpath(w->folder() + "/rapor");
            QVERIFY(QFile::copy(SV_RAPOR_DIR "/menulistesi.xml", w->folder() + "/rapor/menulistesi.xml"));
        }
        ui::ScriptedPrompter p;
        if (!templateThere)
            p.expectError();
        ui::ScopedPrompter scope(p);
        TL_Stok list(dm(), *work);
        bool previewed = false;
        if (templateThere)
            whenModal<report::PreviewWindow>([&](report::PreviewWindow* preview) {
                previewed = true;
                QVERIFY(preview->findNext("ŞEFTALİ SUYU"));
                preview->close();
            });
        else  // a preview opened anyway must not leave the test waiting
            QTimer::singleShot(3000, [] {
                if (QWidget* m = QApplication::activeModalWidget())
                    m->close();
            });
        QTest::mouseClick(list.btn_Yazdir, Qt::LeftButton);
        QCOMPARE(previewed, templateThere);
        // work[8] is filled with all 40 products whether or not the template is there.
        QCOMPARE((*work)[8].recordCount(), 40);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    void windowsLook()
    {
        // Offscreen pictures of the windows, for a person to look at (SV_SHOTS=<folder>).
        const QString shots = qEnvironmentVariable("SV_SHOTS");
        if (shots.isEmpty())
            QSKIP("SV_SHOTS not set");
        TL_Stok list(dm(), *work);
        list.show();
        QVERIFY(list.grab().save(shots + "/TL_Stok.png"));
        dm().Q_Stok->locate("STOK_ADI", "İŞKEMBE ÇORBASI");
        TF_Stok card(dm());
        card.setWindowTitle("[Düzelt]-Stok");
        card.show();
        QVERIFY(card.grab().save(shots + "/TF_Stok.png"));
        TL_Grubu groups(dm());
        groups.show();
        QVERIFY(groups.grab().save(shots + "/TL_Grubu.png"));
        TF_Grubu group(dm());
        group.show();
        QVERIFY(group.grab().save(shots + "/TF_Grubu.png"));
        {
            // The order window for group 1 lives only inside this block, so it is destroyed before
            // the units window opens.
            TL_StokSN index(dm(), 1);
            index.show();
            QVERIFY(index.grab().save(shots + "/TL_StokSN.png"));
        }
        TL_Birim units(dm());
        units.show();
        QVERIFY(units.grab().save(shots + "/TL_Birim.png"));
    }
};

QTEST_MAIN(TestStockWindows)
#include "tst_stockwindows.moc"
