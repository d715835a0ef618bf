// Bound controls on the demo restaurant's products (T_STOK, ordered by STOK_ID) and on the
// workstation's settings row (T_Ayar).
#include "windowtest.h"
#include "workstation.h"

#include "platform/text/workstation.h"
#include "platform/ui/bindings.h"
#include "platform/ui/scriptedprompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace sv;
using namespace sv::ui;
using sv::ds::Dataset;
using sv::ds::Kind;
using sv::ds::State;

// Builds a bound control on (dataset, column) inside `parent` and returns what it shows.
using MakeControl = std::function<std::function<QString()>(QWidget* parent, Dataset* ds)>;
// These declarations let a control factory and a RadioBinding::Store serve as column types in Qt
// Test data tables.
Q_DECLARE_METATYPE(MakeControl)
Q_DECLARE_METATYPE(RadioBinding::Store)

class BindingsTest : public QObject {
    Q_OBJECT
private:
    // init() builds a fresh workstation for every case. The stok dataset is reset before it in
    // cleanup(), since stok was opened on a transaction reached through ws.
    std::unique_ptr<test::Workstation> ws;
    std::unique_ptr<Dataset> stok;

    // All datasets here and the sql() helper use this one transaction. That lets the checks read
    // rows posted by the datasets.
    fb::Transaction& tr() { return ws->dm().IBTransaction1; }
    QVariant sql(const QString& statement) { return tr().selectValue(statement); }

private slots:
    // Set once for the whole class, so typed numbers and field formats follow the Turkish way.
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void init()
    {
        ws = std::make_unique<test::Workstation>();
        // Ordering by STOK_ID fixes row 0 and row 3 as the products named in the column comments
        // of the first data table.
        stok = std::make_unique<Dataset>(QStringLiteral("Q_Stok"), Kind::Editable, tr());
        stok->setSql(QStringLiteral("select * from T_STOK order by STOK_ID"));
        stok->open();
    }
    void cleanup()
    {
        stok.reset();
        ws.reset();
    }

    void controlsFollowTheDataset_data();
    void controlsFollowTheDataset();
    void typingEditsAndPostStores_data();
    void typingEditsAndPostStores();
    void numbersTypedTheWorkstationsWay_data();
    void numbersTypedTheWorkstationsWay();
    void checkBoxIsTrueOnlyForExactTrue_data();
    void checkBoxIsTrueOnlyForExactTrue();
    void lookupStoresTheKey();
    void comboChoosesAmongItems();
    void radioGroupStoresTextOrIndex_data();
    void radioGroupStoresTextOrIndex();
    void dateAndSpin();
    void refusedChangesAreUndone_data();
    void refusedChangesAreUndone();
    void typingIntoAnEmptyDatasetInserts();
};

void BindingsTest::controlsFollowTheDataset_data()
{
    QTest::addColumn<MakeControl>("make");
    QTest::addColumn<QString>("first");   // row 0: MERCİMEK ÇORBASI, 75, EK_MENU True, SIRA_NO 1
    QTest::addColumn<QString>("fourth");  // row 3: YAYLA ÇORBASI, 70, EK_MENU False, SIRA_NO 4
    QTest::addColumn<QString>("closed");

    // The display format is set on the dataset, and the label shows the field through it: 75
    // becomes "75,00".
    QTest::newRow("label with the field's format")
        << MakeControl([](QWidget* p, Dataset* ds) -> std::function<QString()> {
               ds->setDisplayFormat(QStringLiteral("SATIS_FIYATI"), QStringLiteral("###,###,##0.00"));
               auto* l = new QLabel(p);
               new LabelBinding(l, ds, QStringLiteral("SATIS_FIYATI"));
               return [l] { return l->text(); };
           })
        << "75,00" << "70,00" << "";
    QTest::newRow("edit")
        << MakeControl([](QWidget* p, Dataset* ds) -> std::function<QString()> {
               auto* e = new QLineEdit(p);
               // The lower-case "stok_adi" still shows STOK_ADI's text, so the column name is
               // matched without regard to case.
               new EditBinding(e, ds, QStringLiteral("stok_adi"));
               return [e] { return e->text(); };
           })
        << "MERCİMEK ÇORBASI" << "YAYLA ÇORBASI" << "";
    QTest::newRow("memo")
        << MakeControl([](QWidget* p, Dataset* ds) -> std::function<QString()> {
               auto* m = new QPlainTextEdit(p);
               new MemoBinding(m, ds, QStringLiteral("STOK_ADI"));
               return [m] { return m->toPlainText(); };
           })
        << "MERCİMEK ÇORBASI" << "YAYLA ÇORBASI" << "";
    QTest::newRow("check box")
        << MakeControl([](QWidget* p, Dataset* ds) -> std::function<QString()> {
               auto* c = new QCheckBox(p);
               new CheckBinding(c, ds, QStringLiteral("EK_MENU"));
               return [c] { return c->isChecked() ? QStringLiteral("checked") : QString(); };
           })
        << "checked" << "" << "";
    QTest::newRow("integer spin")
        << MakeControl([](QWidget* p, Dataset* ds) -> std::function<QString()> {
               auto* s = new QSpinBox(p);
               // A closed dataset shows the spin box's minimum, which is -1 here.
               s->setRange(-1, 999);
               new SpinBinding(s, ds, QStringLiteral("SIRA_NO"));
               return [s] { return QString::number(s->value()); };
           })
        << "1" << "4" << "-1";
    QTest::newRow("double spin")
        << MakeControl([](QWidget* p, Dataset* ds) -> std::function<QString()> {
               // A closed dataset shows this box's minimum too, so 0 appears as "0,00" under the
               // Turkish locale.
               auto* s = new QDoubleSpinBox(p);
               s->setRange(0, 99999);
               new SpinBinding(s, ds, QStringLiteral("ALIS_FIYATI"));
               return [s] { return s->text(); };
           })
        << "33,75" << "31,50" << "0,00";
}

// Each control shows the current row and follows moving, closing, opening, values the program
// sets and cancelling.
void BindingsTest::controlsFollowTheDataset()
{
    QFETCH(MakeControl, make);
    QFETCH(QString, first);
    QFETCH(QString, fourth);
    QFETCH(QString, closed);
    QWidget window;
    // shown reads the control's current text, so each comparison below sees what the binding put
    // there after the last move.
    const auto shown = make(&window, stok.get());

    QCOMPARE(shown(), first);
    stok->next();
    stok->next();
    stok->next();
    QCOMPARE(shown(), fourth);
    stok->close();
    QCOMPARE(shown(), closed);
    stok->open();
    QCOMPARE(shown(), first);

    // the program changes the row: shown; cancelled: the stored value again
    stok->moveTo(3);
    stok->edit();
    // Values set in code, not typed, must still reach the controls. cancel() then brings back the
    // stored row.
    for (const char* column : {"SATIS_FIYATI", "ALIS_FIYATI", "SIRA_NO"})
        stok->field(QLatin1String(column)).setValue(99);
    stok->field(QStringLiteral("STOK_ADI")).setValue(QStringLiteral("X"));
    stok->field(QStringLiteral("EK_MENU")).setValue(QStringLiteral("True"));
    QVERIFY(shown() != fourth);
    stok->cancel();
    QCOMPARE(shown(), fourth);
}

void BindingsTest::typingEditsAndPostStores_data()
{
    QTest::addColumn<bool>("upper");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("as typed") << false << "Çay bardağı i" << "Çay bardağı i";
    QTest::newRow("Turkish upper case") << true << "çay ılık i" << "ÇAY ILIK İ";
}

void BindingsTest::typingEditsAndPostStores()
{
    QFETCH(bool, upper);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QLineEdit edit;
    (new EditBinding(&edit, stok.get(), QStringLiteral("STOK_ADI")))->setUpperCase(upper)->setMaxLength(50);
    // STK0025 is the row whose name is "ÇAY".
    QVERIFY(stok->locate(QStringLiteral("STOK_KODU"), QStringLiteral("STK0025")));
    QCOMPARE(edit.text(), QStringLiteral("ÇAY"));
    // The key is taken before editing so the stored row can be found again by SQL after post.
    const QVariant id = stok->field(QStringLiteral("STOK_ID")).value();

    edit.selectAll();
    // The first keystroke puts the dataset in Edit, and the field follows the text before any
    // post.
    test::type(&edit, typed);
    QCOMPARE(stok->state(), State::Edit);
    QCOMPARE(edit.text(), stored);
    QCOMPARE(stok->field(QStringLiteral("STOK_ADI")).asString(), stored);

    stok->post();
    QCOMPARE(edit.text(), stored);
    // After post, the table itself holds the converted text.
    QCOMPARE(sql(QStringLiteral("SELECT STOK_ADI FROM T_STOK WHERE STOK_ID = %1").arg(id.toInt())).toString(), stored);
}

void BindingsTest::numbersTypedTheWorkstationsWay_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shownAfter");
    QTest::newRow("decimal comma") << "SATIS_FIYATI" << "12,5" << 12.5 << "12,50";
    QTest::newRow("grouping") << "SATIS_FIYATI" << "1.234,5" << 1234.5 << "1.234,50";
    QTest::newRow("a dot as decimal point") << "SATIS_FIYATI" << "2.5" << 2.5 << "2,50";
    // "12a" is not a number, so the field keeps the last value the text read as, 12, and shows
    // "12,00" on leaving.
    QTest::newRow("no number: the last one stays") << "SATIS_FIYATI" << "12a" << 12.0 << "12,00";
    // SIRA_NO takes whole numbers only, so "2,5" is stored as 2. It has no display format, so it
    // shows "2".
    QTest::newRow("whole numbers only") << "SIRA_NO" << "2,5" << 2.0 << "2";
}

// While typing, the field holds the number the text reads as; leaving the control shows the
// field through its format.
void BindingsTest::numbersTypedTheWorkstationsWay()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, shownAfter);
    stok->setDisplayFormat(QStringLiteral("SATIS_FIYATI"), QStringLiteral("###,###,##0.00"));
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    auto* box = new QVBoxLayout(&window);
    box->addWidget(edit);
    box->addWidget(other);
    new EditBinding(edit, stok.get(), column);
    // Focus only moves inside an active window, so the test waits for activation before moving it.
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    edit->setFocus();
    QVERIFY(edit->hasFocus());
    edit->selectAll();
    test::type(edit, typed);
    QCOMPARE(edit->text(), typed);
    QCOMPARE(stok->field(column).value().toDouble(), value);
    // Moving focus away from the edit makes it show the field through its format.
    other->setFocus();
    QCOMPARE(edit->text(), shownAfter);
    stok->post();
    // STK0001 is the first row, where the dataset stands after open().
    QCOMPARE(sql(QStringLiteral("SELECT %1 FROM T_STOK WHERE STOK_KODU = 'STK0001'").arg(column)).toDouble(), value);
}

void BindingsTest::checkBoxIsTrueOnlyForExactTrue_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("checked");
    QTest::newRow("True") << QVariant(QStringLiteral("True")) << true;
    QTest::newRow("true") << QVariant(QStringLiteral("true")) << false;
    QTest::newRow("TRUE") << QVariant(QStringLiteral("TRUE")) << false;
    QTest::newRow("False") << QVariant(QStringLiteral("False")) << false;
    QTest::newRow("null") << QVariant() << false;
}

void BindingsTest::checkBoxIsTrueOnlyForExactTrue()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, checked);
    QCheckBox box;
    new CheckBinding(&box, stok.get(), QStringLiteral("EK_MENU"));
    stok->edit();
    // The value is posted first, so the box must follow a stored value, not one still in edit.
    stok->field(QStringLiteral("EK_MENU")).setValue(stored);
    stok->post();
    QCOMPARE(box.isChecked(), checked);

    // a click writes the other flag at once
    box.click();
    QCOMPARE(stok->state(), State::Edit);
    stok->post();
    const QString written = checked ? QStringLiteral("False") : QStringLiteral("True");
    QCOMPARE(sql(QStringLiteral("SELECT EK_MENU FROM T_STOK WHERE STOK_KODU = 'STK0001'")).toString(), written);
    QCOMPARE(box.isChecked(), !checked);
}

void BindingsTest::lookupStoresTheKey()
{
    // The list dataset is ordered by SIRA_NO, which sets the combo's item order. Key_Up from
    // TATLILAR therefore lands on PİDE VE LAHMACUN.
    Dataset grubu(QStringLiteral("Q_Grubu"), Kind::Editable, tr());
    grubu.setSql(QStringLiteral("select * from T_GRUBU order by SIRA_NO"));
    grubu.open();
    const int izgara = sql(QStringLiteral("SELECT GRUBU_ID FROM T_GRUBU WHERE GRUBU = 'IZGARALAR'")).toInt();
    const int tatli = sql(QStringLiteral("SELECT GRUBU_ID FROM T_GRUBU WHERE GRUBU = 'TATLILAR'")).toInt();

    QComboBox combo;
    // The arguments are the combo, the edited dataset and its key field, the list dataset, its key
    // field and the field shown.
    new LookupBinding(&combo, stok.get(), QStringLiteral("GRUBU_ID"), &grubu, QStringLiteral("GRUBU_ID"),
                      QStringLiteral("GRUBU"));
    // There are six groups in the list, one item each, and the first product belongs to ÇORBALAR.
    QCOMPARE(combo.count(), 6);
    QCOMPARE(combo.currentText(), QStringLiteral("ÇORBALAR"));
    QVERIFY(stok->locate(QStringLiteral("STOK_KODU"), QStringLiteral("STK0019")));  // KÜNEFE
    QCOMPARE(combo.currentText(), QStringLiteral("TATLILAR"));

    // the list re-opened: still found
    grubu.close();
    QCOMPARE(combo.currentIndex(), -1);
    grubu.open();
    QCOMPARE(combo.currentText(), QStringLiteral("TATLILAR"));

    // the user picks the row above: its key is stored, the name is shown
    QTest::keyClick(&combo, Qt::Key_Up);
    QCOMPARE(combo.currentText(), QStringLiteral("PİDE VE LAHMACUN"));
    QCOMPARE(stok->state(), State::Edit);
    QVERIFY(grubu.locate(QStringLiteral("GRUBU"), QStringLiteral("PİDE VE LAHMACUN")));
    QCOMPARE(stok->field(QStringLiteral("GRUBU_ID")).asInteger(), grubu.field(QStringLiteral("GRUBU_ID")).asInteger());

    // a key no row has shows no item
    stok->field(QStringLiteral("GRUBU_ID")).setValue(99);
    QCOMPARE(combo.currentIndex(), -1);
    stok->field(QStringLiteral("GRUBU_ID")).setValue(izgara);
    QCOMPARE(combo.currentText(), QStringLiteral("IZGARALAR"));
    QVERIFY(izgara != tatli);
}

void BindingsTest::comboChoosesAmongItems()
{
    QComboBox combo;
    // The items are a fixed list, and the stored value is the item's text itself.
    new ComboBinding(&combo, stok.get(), QStringLiteral("STOK_TIPI"),
                     {QStringLiteral("MAMUL"), QStringLiteral("STOK"), QStringLiteral("HAMMADDE")});
    QCOMPARE(combo.currentText(), QStringLiteral("MAMUL"));
    stok->edit();
    stok->field(QStringLiteral("STOK_TIPI")).setValue(QStringLiteral("mamul"));
    QCOMPARE(combo.currentIndex(), -1);  // no item is exactly that

    // End picks the last item, and it is written to the field at once.
    QTest::keyClick(&combo, Qt::Key_End);
    QCOMPARE(stok->field(QStringLiteral("STOK_TIPI")).asString(), QStringLiteral("HAMMADDE"));
    stok->post();
    QCOMPARE(sql(QStringLiteral("SELECT STOK_TIPI FROM T_STOK WHERE STOK_KODU = 'STK0001'")).toString(),
             QStringLiteral("HAMMADDE"));
}

void BindingsTest::radioGroupStoresTextOrIndex_data()
{
    QTest::addColumn<RadioBinding::Store>("store");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("click");
    QTest::addColumn<QString>("written");
    using S = RadioBinding::Store;
    // Text stores the item's text, matched exactly: "Yüzde" shows item 1, while "yüzde" and null
    // show none.
    QTest::newRow("text") << S::Text << QVariant(QStringLiteral("Yüzde")) << 1 << 0 << "Tutar";
    QTest::newRow("text differing in case") << S::Text << QVariant(QStringLiteral("yüzde")) << -1 << 1 << "Yüzde";
    QTest::newRow("text, null") << S::Text << QVariant() << -1 << 1 << "Yüzde";
    // Index stores the item number as text. "1" shows item 1, while a word or "5", beyond the two
    // items, shows none.
    QTest::newRow("index") << S::Index << QVariant(QStringLiteral("1")) << 1 << 0 << "0";
    QTest::newRow("index, a text") << S::Index << QVariant(QStringLiteral("Tutar")) << -1 << 1 << "1";
    QTest::newRow("index out of range") << S::Index << QVariant(QStringLiteral("5")) << -1 << 0 << "0";
}

// On the settings row, as the discount window uses it.
void BindingsTest::radioGroupStoresTextOrIndex()
{
    QFETCH(RadioBinding::Store, store);
    QFETCH(QVariant, stored);
    QFETCH(int, shown);
    QFETCH(int, click);
    QFETCH(QString, written);
    // The settings row, not the products, backs these radio buttons.
    Dataset* ayar = ws->dm().T_Ayar;
    ws->setAyar("ISKONTO_TURU", stored);
    RadioGroup group(QStringLiteral("Türü"), {QStringLiteral("Tutar"), QStringLiteral("Yüzde")}, 2);
    new RadioBinding(&group, ayar, QStringLiteral("ISKONTO_TURU"), store);
    QCOMPARE(group.itemIndex(), shown);

    group.button(click)->click();
    QCOMPARE(group.itemIndex(), click);
    QCOMPARE(ayar->state(), State::Edit);
    ayar->post();
    // After commitSettings the value is read through the second transaction, so the check sees
    // what was committed.
    ws->dm().commitSettings();
    QCOMPARE(ws->dm().IBTransaction2.selectValue(QStringLiteral("SELECT ISKONTO_TURU FROM T_AYAR")).toString(), written);

    // back to a value no item has: none chosen
    ws->setAyar("ISKONTO_TURU", QStringLiteral("?"));
    QCOMPARE(group.itemIndex(), -1);
}

void BindingsTest::dateAndSpin()
{
    Dataset* ayar = ws->dm().T_Ayar;
    // The stored value has a time of 14:30, but the date editor shows only its day.
    ws->setAyar("TARIH_1", QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    QDateEdit date;
    new DateBinding(&date, ayar, QStringLiteral("TARIH_1"));
    QCOMPARE(date.date(), QDate(2024, 3, 5));

    // a date-only editor writes the day at midnight
    date.setDate(QDate(2024, 3, 7));
    QCOMPARE(ayar->field(QStringLiteral("TARIH_1")).asDateTime(), QDateTime(QDate(2024, 3, 7), QTime(0, 0)));
    ayar->post();

    // no date: the empty minimum; going back to the minimum writes null
    ws->setAyar("TARIH_1", QVariant());
    // With a null field, the editor sits at its minimum and shows no text.
    QCOMPARE(date.dateTime(), date.minimumDateTime());
    QCOMPARE(date.text().trimmed(), QString());
    date.setDate(QDate(2024, 1, 1));
    QCOMPARE(ayar->field(QStringLiteral("TARIH_1")).asDateTime(), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    date.setDateTime(date.minimumDateTime());
    QVERIFY(ayar->field(QStringLiteral("TARIH_1")).isNull());

    QSpinBox spin;
    spin.setRange(0, 2000);
    // The value is set before the binding exists, and the binding shows it as soon as it is made.
    ws->setAyar("KASA_H", 300);
    new SpinBinding(&spin, ayar, QStringLiteral("KASA_H"));
    QCOMPARE(spin.value(), 300);
    // One arrow step changes the box to 301, and the field follows without a post.
    QTest::keyClick(&spin, Qt::Key_Up);
    QCOMPARE(ayar->field(QStringLiteral("KASA_H")).asInteger(), 301);
}

void BindingsTest::refusedChangesAreUndone_data()
{
    QTest::addColumn<bool>("query");
    QTest::addColumn<bool>("readOnly");
    // There are two ways a change can be refused: the binding is read-only, or the dataset is a
    // query.
    QTest::newRow("read-only binding") << false << true;
    QTest::newRow("read-only query") << true << false;
}

// A change the binding may not write is taken back: the control shows the field and the dataset
// stays in browse mode.
void BindingsTest::refusedChangesAreUndone()
{
    QFETCH(bool, query);
    QFETCH(bool, readOnly);
    // Kind::Query makes the dataset itself refuse edits, whatever the binding allows.
    Dataset ds(QStringLiteral("qry"), query ? Kind::Query : Kind::Editable, tr());
    ds.setSql(QStringLiteral("select * from T_STOK order by STOK_ID"));
    ds.open();
    ScriptedPrompter prompter;
    // ScopedPrompter routes prompts to the scripted prompter for this scope. prompter.ok() must
    // hold at the end, and its report is printed otherwise.
    ScopedPrompter use(prompter);

    QCheckBox box;
    RadioGroup group(QString(), {QStringLiteral("MAMUL"), QStringLiteral("STOK")});
    QPlainTextEdit memo;
    // Three kinds of binding share one dataset, so the refusal is checked for each kind.
    QList<FieldBinding*> bindings{new CheckBinding(&box, &ds, QStringLiteral("EK_MENU")),
                                  new RadioBinding(&group, &ds, QStringLiteral("STOK_TIPI")),
                                  new MemoBinding(&memo, &ds, QStringLiteral("STOK_ADI"))};
    for (FieldBinding* b : bindings)
        b->setReadOnly(readOnly);
    // The first row has EK_MENU "True" and STOK_TIPI "MAMUL", so the box is checked and item 0 is
    // chosen.
    QVERIFY(box.isChecked());
    QCOMPARE(group.itemIndex(), 0);

    box.click();
    group.button(1)->click();
    memo.setPlainText(QStringLiteral("başka"));
    // Every change was refused. The dataset stays in Browse, and each control shows its field
    // again.
    QCOMPARE(ds.state(), State::Browse);
    QVERIFY(box.isChecked());
    QCOMPARE(group.itemIndex(), 0);
    QCOMPARE(memo.toPlainText(), QStringLiteral("MERCİMEK ÇORBASI"));
    QVERIFY2(prompter.ok(), qPrintable(prompter.report()));

    // a read-only binding made writable takes changes again
    if (readOnly) {
        for (FieldBinding* b : bindings)
            b->setReadOnly(false);
        box.click();
        QCOMPARE(ds.state(), State::Edit);
        // Clicking the checked box writes "False".
        QCOMPARE(ds.field(QStringLiteral("EK_MENU")).asString(), QStringLiteral("False"));
    }
}

void BindingsTest::typingIntoAnEmptyDatasetInserts()
{
    Dataset garson(QStringLiteral("Q_Garson"), Kind::Editable, tr());
    // GARSON_ID < 0 matches no row, so the dataset opens empty. Its key comes from the generator
    // only at post.
    garson.setSql(QStringLiteral("select * from T_GARSON where GARSON_ID < 0"));
    garson.setKeyGenerator(QStringLiteral("T_GARSON_GARSON_ID_GEN"), ds::KeyGeneration::OnPost);
    garson.open();
    QLineEdit edit;
    new EditBinding(&edit, &garson, QStringLiteral("GARSON"));
    QCOMPARE(edit.text(), QString());

    // With no current row, the first keystroke starts an insert instead of an edit.
    test::type(&edit, QStringLiteral("Ayşe"));
    QCOMPARE(garson.state(), State::Insert);
    garson.post();
    // Exactly one row with the typed name exists after post.
    QCOMPARE(sql(QStringLiteral("SELECT COUNT(*) FROM T_GARSON WHERE GARSON = 'Ayşe'")).toInt(), 1);
    QCOMPARE(edit.text(), QStringLiteral("Ayşe"));
}

// QTEST_MAIN creates a QApplication, since every case binds real widgets.
QTEST_MAIN(BindingsTest)
#include "tst_bindings.moc"
