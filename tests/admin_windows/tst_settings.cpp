// The settings window and the numbering window, driven through their controls.
#include "admin/u_F_Numarator.h"
#include "admin/colorbinding.h"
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
