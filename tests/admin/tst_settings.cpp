// The settings window and the numbering window, driven through their controls.
#include "admin/u_F_Numarator.h"
#include "admin/colorbinding.h"
#include "admin/stationdefs.h"
#include "admin/u_L_Ayarlar.h"
#include "data/numbering.h"
#include "platform/ui/colors.h"
#include "platform/ui/scriptedprompter.h"
#include "windowtest.h"
#include "workstation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using namespace sv;
using test::committed;
using test::type;
using test::Workstation;

class TestSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<Workstation> w;
    const QStringList printers{"Kasa Yazıcısı", "Mutfak", "Paket"};
    ui::ScriptedPrompter prompter;

    data::Tdm& dm() { return w->dm(); }
    QString settingsDb() const { return w->folder() + "/DB_AYAR.GDB"; }
    QVariant stored(const QString& table, const QString& column)
    {
        return committed(settingsDb(), "SELECT " + column + " FROM " + table);
    }
    template <class W>
    static W* control(QWidget* window, const char* name)
    {
        auto* c = window->findChild<W*>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }

private slots:
    void init()
    {
        ui::setPrompter(&prompter);
        w = std::make_unique<Workstation>();
        TL_Ayarlar::setPrinterListForTests(&printers);
    }
    void cleanup()
    {
        TL_Ayarlar::setPrinterListForTests(nullptr);
        w.reset();
        QVERIFY2(prompter.ok(), qPrintable(prompter.report()));  // nothing was to be said
        ui::setPrompter(nullptr);
    }

    // What the window stores on "Kaydet" is what a new run reads: check boxes, sizes, masks,
    // colours, printers and the synchronisation period (0 is taken as typed: it means off).
    void savedSettingsSurviveARestart()
    {
        w->setAyar("YAZICI_4", "Eski Yazıcı");  // no longer installed
        w->setDokunmatik("MASA_ZAMANLAYICI", "False");
        w->setAyar("STOK_GRUPLAMA", "False");
        w->setAyar("TCP_ID", "");
        TL_Ayarlar window(dm());
        window.show();
        QCOMPARE(window.PageControl1->currentIndex(), 0);
        QCOMPARE(dm().T_Ayar->state(), ds::State::Edit);

        control<QCheckBox>(&window, "MASA_ZAMANLAYICI")->click();
        control<QCheckBox>(&window, "STOK_GRUPLAMA")->click();
        auto* width = control<QLineEdit>(&window, "MASA_W");
        width->setFocus();
        width->selectAll();
        type(width, "133");
        auto* mask = control<QLineEdit>(&window, "STOK_STRING");
        mask->selectAll();
        type(mask, "#,##0.00 TL");
        auto* period = control<QLineEdit>(&window, "TCP_ID_SURE");
        period->selectAll();
        type(period, "0");
        control<QCheckBox>(&window, "TCP_ID")->click();

        const QColor green(0x20, 0xa0, 0x40);
        auto* picker = control<QPushButton>(&window, "MASA_ACIK_RENK")->findChild<admin::ColorBinding*>();
        QVERIFY(picker);
        QVERIFY(picker->choose(green));  // what the colour dialog's choice does
        QVERIFY(control<QPushButton>(&window, "MASA_ACIK_RENK")->styleSheet().contains(green.name()));

        // the printers offered are this computer's, in its order; a printer no longer there shows none
        auto* kitchen = control<QComboBox>(&window, "YAZICI_2");
        QStringList offered;
        for (int i = 0; i < kitchen->count(); ++i)
            offered << kitchen->itemText(i);
        QCOMPARE(offered, printers);
        QVERIFY(!kitchen->isEditable());
        QCOMPARE(control<QComboBox>(&window, "YAZICI_4")->currentIndex(), -1);
        kitchen->setCurrentIndex(0);
        QTest::keyClick(kitchen, Qt::Key_Down);  // the user's choice of the second printer
        QCOMPARE(kitchen->currentText(), QString("Mutfak"));

        QVERIFY(stored("T_DOKUNMATIK", "MASA_W").toInt() != 133);  // nothing stored before "Kaydet"
        QTest::mouseClick(window.Button1, Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));

        QCOMPARE(stored("T_DOKUNMATIK", "MASA_ZAMANLAYICI").toString(), QString("True"));
        QCOMPARE(stored("T_DOKUNMATIK", "MASA_W").toInt(), 133);
        QCOMPARE(stored("T_DOKUNMATIK", "STOK_STRING").toString(), QString("#,##0.00 TL"));
        QCOMPARE(stored("T_DOKUNMATIK", "MASA_ACIK_RENK").toInt(), ui::colorToWindows(green));
        QCOMPARE(stored("T_AYAR", "STOK_GRUPLAMA").toString(), QString("True"));
        QCOMPARE(stored("T_AYAR", "YAZICI_2").toString(), QString("Mutfak"));
        QCOMPARE(stored("T_AYAR", "YAZICI_4").toString(), QString("Eski Yazıcı"));
        QCOMPARE(stored("T_AYAR", "TCP_ID").toString(), QString("True"));
        QCOMPARE(stored("T_AYAR", "TCP_ID_SURE").toInt(), 0);

        // a new run on this settings file reads them back
        data::Tdm next(test::credentials());
        next.openSettings(settingsDb());
        next.T_Dokunmatik->open();
        QCOMPARE(next.dokunmatik("MASA_ZAMANLAYICI"), QString("True"));
        QCOMPARE(next.ayar("YAZICI_2"), QString("Mutfak"));
    }

    // Beside each printer, how it is spoken to: choosing a thermal printer, its width, its
    // table (the table's own number follows), cut and drawer, and storing them; the printing
    // reads it back as the thermal setting. The controls for a page printer stay disabled.
    void thermalPrinterBesideItsPrinter()
    {
        {
            TL_Ayarlar window(dm());
            window.show();
            auto* kind = control<QComboBox>(&window, "YAZICI_2_TURU");
            QCOMPARE(kind->currentIndex(), 0);
            QVERIFY(!control<QComboBox>(&window, "YAZICI_2_TURU_KOLON")->isEnabled());
            kind->setCurrentIndex(1);
            QVERIFY(control<QComboBox>(&window, "YAZICI_2_TURU_KOLON")->isEnabled());
            QCOMPARE(control<QComboBox>(&window, "YAZICI_2_TURU_ESC_T")->currentText(), QString("13"));
            control<QComboBox>(&window, "YAZICI_2_TURU_KOLON")->setCurrentIndex(2);  // 58 mm
            control<QComboBox>(&window, "YAZICI_2_TURU_TABLO")->setCurrentIndex(1);  // Windows-1254
            QCOMPARE(control<QComboBox>(&window, "YAZICI_2_TURU_ESC_T")->currentText(), QString("48"));
            control<QCheckBox>(&window, "YAZICI_2_TURU_KES")->click();
            auto* counter = control<QComboBox>(&window, "YAZICI_1_TURU");
            counter->setCurrentIndex(1);
            auto* number = control<QComboBox>(&window, "YAZICI_1_TURU_ESC_T");
            number->setCurrentText("61");  // this maker's number for CP857
            control<QCheckBox>(&window, "YAZICI_1_TURU_CEKMECE")->click();
            QTest::mouseClick(window.Button1, Qt::LeftButton);
        }
        QCOMPARE(stored("T_AYAR", "YAZICI_2_TURU").toString(),
                 QString("ESCPOS;KOLON=32;TABLO=1254;ESC_T=48;KES=True;CEKMECE=False;RESIM=False"));
        QCOMPARE(stored("T_AYAR", "YAZICI_1_TURU").toString(),
                 QString("ESCPOS;KOLON=48;TABLO=857;ESC_T=61;KES=False;CEKMECE=True;RESIM=False"));
        QVERIFY(stored("T_AYAR", "YAZICI_3_TURU").isNull());
        QVERIFY(!dm().Report.printerSetup("YAZICI_3"));
        const auto kitchen = dm().Report.printerSetup("YAZICI_2");
        QVERIFY(kitchen);
        QCOMPARE(kitchen->columns, 32);
        QVERIFY(kitchen->cut && !kitchen->drawer);

        // shown again as stored; back to a page printer stores an empty setting
        TL_Ayarlar window(dm());
        QCOMPARE(control<QComboBox>(&window, "YAZICI_2_TURU")->currentIndex(), 1);
        QCOMPARE(control<QComboBox>(&window, "YAZICI_2_TURU_TABLO")->currentText(), QString("Windows-1254"));
        QVERIFY(control<QCheckBox>(&window, "YAZICI_2_TURU_KES")->isChecked());
        control<QComboBox>(&window, "YAZICI_2_TURU")->setCurrentIndex(0);
        QTest::mouseClick(window.Button1, Qt::LeftButton);
        QCOMPARE(stored("T_AYAR", "YAZICI_2_TURU").toString(), QString());
        QVERIFY(!dm().Report.printerSetup("YAZICI_2"));
    }

    // A settings file from before printer kinds opens; their controls are disabled and
    // "Kaydet" stores the rest.
    void settingsFileWithoutPrinterKinds()
    {
        const QString old = test::freshSettingsDatabase(w->folder(), "ESKI_AYAR.GDB");
        for (int i = 1; i <= 4; ++i)
            test::execCommitted(old, QStringLiteral("ALTER TABLE T_AYAR DROP YAZICI_%1_TURU").arg(i));
        dm().openSettings(old);
        TL_Ayarlar window(dm());
        window.show();
        QVERIFY(!window.findChild<QWidget*>("YAZICI_1_Dil")->isEnabled());
        control<QCheckBox>(&window, "STOK_GRUPLAMA")->click();
        QTest::mouseClick(window.Button1, Qt::LeftButton);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(committed(old, "SELECT STOK_GRUPLAMA FROM T_AYAR").toString(), QString("False"));
    }

    // "Çıkış" posts nothing: the change waits in the shared row and the next post of the row,
    // by any window, stores it.
    void leavingKeepsChangesPendingForTheNextPost()
    {
        w->setAyar("GARSON_OPSIYON", "False");
        {
            TL_Ayarlar window(dm());
            window.show();
            control<QCheckBox>(&window, "GARSON_OPSIYON")->click();
            QTest::mouseClick(window.Button2, Qt::LeftButton);
            QVERIFY(!window.isVisible());
        }
        QCOMPARE(stored("T_AYAR", "GARSON_OPSIYON").toString(), QString("False"));
        QCOMPARE(dm().ayar("GARSON_OPSIYON"), QString("True"));
        w->setAyar("ISKONTO_TURU", "Yüzde");  // another window's post of the row
        QCOMPARE(stored("T_AYAR", "GARSON_OPSIYON").toString(), QString("True"));
    }

    // The stations page: a station is added, changed and deleted from its fields and buttons, a
    // group is sent to it by its combo; every step is committed at once for the other
    // workstations. Refused input (minutes, a name taken in another case, deleting the kitchen)
    // says why and stores nothing; a deleted station's groups go back to the kitchen.
    void stationsPageDefinesStationsAndTheGroupsSentToThem()
    {
        auto db = [this](const QString& sql) { return committed(w->mainDb(), sql); };
        const int group = db("SELECT FIRST 1 GRUBU_ID FROM T_GRUBU ORDER BY GRUBU, GRUBU_ID").toInt();
        QVERIFY(group > 0);
        TL_Ayarlar window(dm());
        window.show();
        window.PageControl1->setCurrentWidget(window.findChild<QWidget*>("tab_Istasyon"));
        QCOMPARE(window.grd_Istasyon->rowCount(), 1);
        QCOMPARE(window.ISTASYON->text(), QString("MUTFAK"));
        QVERIFY(!window.btn_IstasyonSil->isEnabled());  // the kitchen stays

        auto fill = [&](const QString& name, const QString& printer, bool display, int warning, int late) {
            window.ISTASYON->selectAll();
            type(window.ISTASYON, name);
            window.YAZICI->setCurrentIndex(window.YAZICI->findText(printer));
            window.EKRAN->setChecked(display);
            window.UYARI_DK->setValue(warning);
            window.GEC_DK->setValue(late);
        };
        fill("BAR", "Mutfak", true, 5, 5);
        prompter.expectError(admin::kStationMinutes);
        QTest::mouseClick(window.btn_IstasyonEkle, Qt::LeftButton);
        QCOMPARE(db("SELECT COUNT(*) FROM T_ISTASYON").toInt(), 1);
        window.GEC_DK->setValue(12);
        QTest::mouseClick(window.btn_IstasyonEkle, Qt::LeftButton);
        const int bar = db("SELECT ISTASYON_ID FROM T_ISTASYON WHERE ISTASYON = 'BAR'").toInt();
        QVERIFY(bar > 1);
        QCOMPARE(db(QStringLiteral("SELECT YAZICI || '/' || EKRAN || '/' || UYARI_DK || '/' || GEC_DK FROM T_ISTASYON "
                                   "WHERE ISTASYON_ID = %1").arg(bar)).toString(),
                 QString("Mutfak/True/5/12"));
        QCOMPARE(window.grd_Istasyon->rowCount(), 2);
        QCOMPARE(window.grd_Istasyon->item(window.grd_Istasyon->currentRow(), 0)->text(), QString("BAR"));
        QVERIFY(window.btn_IstasyonSil->isEnabled());
        fill("bar", "", false, 5, 12);
        prompter.expectError(admin::kStationNameTaken);
        QTest::mouseClick(window.btn_IstasyonEkle, Qt::LeftButton);
        QCOMPARE(db("SELECT COUNT(*) FROM T_ISTASYON").toInt(), 2);

        // the group's combo sends it to the bar
        auto groupCombo = [&]() -> QComboBox* {  // the one the list shows now
            for (int r = 0; r < window.grd_GrubuIstasyon->rowCount(); ++r)
                if (QWidget* c = window.grd_GrubuIstasyon->cellWidget(r, 1);
                    c && c->objectName() == QStringLiteral("cmb_Grubu_%1").arg(group))
                    return qobject_cast<QComboBox*>(c);
            qFatal("no combo for the group");
        };
        auto* combo = groupCombo();
        QCOMPARE(combo->currentText(), QString("MUTFAK"));
        combo->setCurrentIndex(combo->findData(bar));
        emit combo->activated(combo->currentIndex());
        QCOMPARE(db(QStringLiteral("SELECT ISTASYON_ID FROM T_GRUBU WHERE GRUBU_ID = %1").arg(group)).toInt(), bar);

        // renamed, without a printer of its own
        window.grd_Istasyon->selectRow(0);
        QCOMPARE(window.ISTASYON->text(), QString("MUTFAK"));
        window.grd_Istasyon->selectRow(1);
        QCOMPARE(window.ISTASYON->text(), QString("BAR"));
        fill("İÇECEK", "", true, 4, 9);
        QTest::mouseClick(window.btn_IstasyonDegistir, Qt::LeftButton);
        QCOMPARE(db(QStringLiteral("SELECT ISTASYON || '/' || COALESCE(YAZICI, '-') || '/' || UYARI_DK || '/' || GEC_DK "
                                   "FROM T_ISTASYON WHERE ISTASYON_ID = %1").arg(bar)).toString(),
                 QString("İÇECEK/-/4/9"));
        QCOMPARE(groupCombo()->currentText(),
                 QString("İÇECEK"));

        // deleted after the question: its group goes back to the kitchen
        window.grd_Istasyon->selectRow(1);
        prompter.answerQuestion(false, admin::kDeleteStationQuestion);
        QTest::mouseClick(window.btn_IstasyonSil, Qt::LeftButton);
        QCOMPARE(db("SELECT COUNT(*) FROM T_ISTASYON").toInt(), 2);
        prompter.answerQuestion(true, admin::kDeleteStationQuestion);
        QTest::mouseClick(window.btn_IstasyonSil, Qt::LeftButton);
        QCOMPARE(db("SELECT COUNT(*) FROM T_ISTASYON").toInt(), 1);
        QVERIFY(db(QStringLiteral("SELECT ISTASYON_ID FROM T_GRUBU WHERE GRUBU_ID = %1").arg(group)).isNull());
        QCOMPARE(window.grd_Istasyon->rowCount(), 1);
        QCOMPARE(groupCombo()->currentText(),
                 QString("MUTFAK"));
        // the kitchen is refused below the window too
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, admin::deleteStation(dm(), 1));
        QCOMPARE(db("SELECT COUNT(*) FROM T_ISTASYON WHERE ISTASYON_ID = 1").toInt(), 1);
    }

    // The numbering window writes only what was typed in it: a number another workstation drew
    // while it was open stays drawn. Leaving without "Kaydet" drops what was typed.
    void numberingKeepsNumbersDrawnElsewhere()
    {
        Workstation other(w->mainDb());
        const int before = committed(w->mainDb(), "SELECT N_STOK_KODU FROM T_NUMARATOR").toInt();
        {
            TF_Numarator window(dm());
            window.show();
            QCOMPARE(control<QSpinBox>(&window, "N_STOK_KODU")->value(), before);
            auto* prefix = control<QLineEdit>(&window, "M_CARI_KODU");
            prefix->selectAll();
            type(prefix, "CR-");
            data::drawCode(other.dm(), data::CodeKind::Stok);
            data::drawCode(other.dm(), data::CodeKind::Stok);
            QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
            QVERIFY(!window.isVisible());
        }
        QCOMPARE(committed(w->mainDb(), "SELECT N_STOK_KODU FROM T_NUMARATOR").toInt(), before + 2);
        QCOMPARE(committed(w->mainDb(), "SELECT M_CARI_KODU FROM T_NUMARATOR").toString(), QString("CR-"));
        QCOMPARE(data::drawCode(other.dm(), data::CodeKind::Cari).left(3), QString("CR-"));

        {
            TF_Numarator window(dm());
            window.show();
            QCOMPARE(control<QSpinBox>(&window, "N_STOK_KODU")->value(), before + 2);
            control<QSpinBox>(&window, "N_STOK_KODU")->setValue(500);
            QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
        }
        QVERIFY(!dm().T_Numarator->isEditing());
        dm().commitMain();
        QCOMPARE(committed(w->mainDb(), "SELECT N_STOK_KODU FROM T_NUMARATOR").toInt(), before + 2);
        {
            TF_Numarator window(dm());  // an administrator's typed counter is what they meant
            control<QSpinBox>(&window, "N_ADISYON")->setValue(77);
            QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        }
        QCOMPARE(committed(w->mainDb(), "SELECT N_ADISYON FROM T_NUMARATOR").toInt(), 77);
    }

    void screenshot()
    {
        if (qEnvironmentVariableIsEmpty("SV_SCREENSHOTS"))
            QSKIP("set SV_SCREENSHOTS to save the windows as pictures");
        TL_Ayarlar settings(dm());
        settings.show();
        for (int i = 0; i < settings.PageControl1->count(); ++i) {
            settings.PageControl1->setCurrentIndex(i);
            QVERIFY(settings.grab().save(QStringLiteral("/tmp/sv-ayarlar-%1.png").arg(i)));
        }
        TF_Numarator numbering(dm());
        numbering.show();
        QVERIFY(numbering.grab().save("/tmp/sv-numarator.png"));
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
