/*
 * Tests the UI layer's small parts. Colours convert between packed integers and QColor, including
 * system colours read from a palette. ScriptedPrompter answers and checks the program's questions,
 * inputs and messages, while the widget prompter's real dialogs are driven by withModal.
 * runGuarded, connectGuarded and guarded turn exceptions into error messages. The rest covers
 * centring on the desktop and TouchButton's drawing and caption wrapping. ScopedPrompter installs
 * a prompter for its scope, and prompter() is what the code under test calls.
 */
#include "platform/fb/fb.h"
#include "platform/ui/colors.h"
#include "platform/ui/guard.h"
#include "platform/ui/placement.h"
#include "platform/ui/prompter.h"
#include "platform/ui/scriptedprompter.h"
#include "platform/ui/touchbutton.h"

#include <QApplication>
#include <QScreen>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>
#include <stdexcept>

using namespace sv::ui;

// Lets these types be used in QTest data columns and QFETCH.
Q_DECLARE_METATYPE(sv::ui::SystemColor)
Q_DECLARE_METATYPE(QPalette::ColorGroup)
Q_DECLARE_METATYPE(QPalette::ColorRole)
Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(std::function<void(QWidget*)>)

namespace {

// A palette in which every role of every group has a colour of its own, so a wrong mapping shows.
QPalette distinctPalette()
{
    // The blue channel alone is n, so colours stay distinct while n is below 256; n = 1 gives (3,
    // 7, 1).
    QPalette pal;
    int n = 1;
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r, ++n)
            pal.setColor(QPalette::ColorGroup(g), QPalette::ColorRole(r), QColor(n * 3 % 256, n * 7 % 256, n));
    return pal;
}

// Runs `act` on the modal widget that `open` opens (polling, bounded), then returns open's result.
template <class R>
R withModal(const std::function<R()>& open, const std::function<void(QWidget*)>& act)
{
    // Polls every 10 ms for up to 200 tries, about two seconds, for a modal widget to appear.
    int tries = 0;
    // The poll captures `tries` and itself by reference. open() runs the dialog's event loop
    // inside this call, so both stay alive while the timers fire.
    std::function<void()> poll = [&] {
        if (QWidget* w = QApplication::activeModalWidget())
            act(w);
        else if (++tries < 200)
            QTimer::singleShot(10, poll);
    };
    // Queued before open() because open() blocks in the modal loop; the timer fires inside that
    // loop once the dialog is up.
    QTimer::singleShot(0, poll);
    return open();
}

void clickButton(QWidget* box, QDialogButtonBox::StandardButton which)
{
    // Clicks the first matching button in any button box of the widget. QFAIL in a helper only
    // records the failure and returns to the caller.
    for (QDialogButtonBox* buttons : box->findChildren<QDialogButtonBox*>())
        if (QPushButton* b = buttons->button(which)) {
            b->click();
            return;
        }
    QFAIL("button not found");
}

}  // namespace

class UiTest : public QObject {
    Q_OBJECT
private slots:
    void windowsColours_data();
    void windowsColours();
    void systemColours_data();
    void systemColours();
    void unknownSystemColours();

    void scriptedPrompterAnswers();
    void scriptedPrompterFails_data();
    void scriptedPrompterFails();

    void widgetPrompterQuestion_data();
    void widgetPrompterQuestion();
    void widgetPrompterInput_data();
    void widgetPrompterInput();

    void guardShowsTheError_data();
    void guardShowsTheError();
    void windowsOpenCentredOnTheDesktop();
    void guardedSlots();

    void touchButtonPicture_data();
    void touchButtonPicture();
    void touchButtonCaptionAndColours();
    void touchButtonLongCaptions_data();
    void touchButtonLongCaptions();
    void touchButtonBreaksAfterAHyphen();
};

// The integer packs red in the low byte, green in the next and blue in the third. 0x3C14DC gives
// red 0xDC = 220, green 0x14 = 20 and blue 0x3C = 60.
void UiTest::windowsColours_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QColor>("color");
    QTest::newRow("black") << qint32(0) << QColor(0, 0, 0);
    QTest::newRow("red is the low byte") << qint32(0x0000FF) << QColor(255, 0, 0);
    QTest::newRow("green") << qint32(0x00FF00) << QColor(0, 255, 0);
    QTest::newRow("blue is the third byte") << qint32(0xFF0000) << QColor(0, 0, 255);
    QTest::newRow("mixed") << qint32(0x3C14DC) << QColor(220, 20, 60);
    QTest::newRow("white") << qint32(0xFFFFFF) << QColor(255, 255, 255);
}

// Checks both directions and the round trip.
void UiTest::windowsColours()
{
    QFETCH(qint32, value);
    QFETCH(QColor, color);
    QCOMPARE(colorFromWindows(value), color);
    QCOMPARE(colorToWindows(color), value);
    QCOMPARE(colorToWindows(colorFromWindows(value)), value);
}

// Which palette group and role each system colour is read from. Gray text is the Disabled group's
// Text; Window maps to Base and Menu to Window.
void UiTest::systemColours_data()
{
    QTest::addColumn<SystemColor>("system");
    QTest::addColumn<QPalette::ColorGroup>("group");
    QTest::addColumn<QPalette::ColorRole>("role");
    const auto active = QPalette::Active;
    QTest::newRow("button face") << SystemColor::ButtonFace << active << QPalette::Button;
    QTest::newRow("button text") << SystemColor::ButtonText << active << QPalette::ButtonText;
    QTest::newRow("window") << SystemColor::Window << active << QPalette::Base;
    QTest::newRow("window text") << SystemColor::WindowText << active << QPalette::WindowText;
    QTest::newRow("highlight") << SystemColor::Highlight << active << QPalette::Highlight;
    QTest::newRow("highlight text") << SystemColor::HighlightText << active << QPalette::HighlightedText;
    QTest::newRow("hot light") << SystemColor::HotLight << active << QPalette::Link;
    QTest::newRow("gray text") << SystemColor::GrayText << QPalette::Disabled << QPalette::Text;
    QTest::newRow("info background") << SystemColor::InfoBackground << active << QPalette::ToolTipBase;
    QTest::newRow("menu") << SystemColor::Menu << active << QPalette::Window;
}

void UiTest::systemColours()
{
    QFETCH(SystemColor, system);
    QFETCH(QPalette::ColorGroup, group);
    QFETCH(QPalette::ColorRole, role);
    const QPalette pal = distinctPalette();
    const qint32 stored = windowsValue(system);
    // The stored form of a system colour is 0x80000000 or'ed with its enum value, so as a qint32
    // it is negative.
    QVERIFY(stored < 0);
    QCOMPARE(quint32(stored), 0x80000000u | quint32(system));
    QCOMPARE(systemColorOf(stored), std::optional<SystemColor>(system));
    // The distinct palette makes a lookup of the wrong group or role give a different colour.
    QCOMPARE(colorFromWindows(stored, pal), pal.color(group, role));
    // The other stored form of system colours means the same.
    const qint32 otherForm = qint32(0xFF000000u | quint32(system));
    QCOMPARE(systemColorOf(otherForm), std::optional<SystemColor>(system));
    QCOMPARE(colorFromWindows(otherForm, pal), pal.color(group, role));
}

void UiTest::unknownSystemColours()
{
    // With the default palette, each index from 0 to 30 is expected to give a valid colour except
    // 25; index 200 is out of range and gives an invalid QColor.
    for (int index = 0; index <= 30; ++index) {
        const qint32 value = qint32(0x80000000u | quint32(index));
        QCOMPARE(colorFromWindows(value).isValid(), index != 25);
    }
    QVERIFY(!colorFromWindows(qint32(0x80000000u | 200u)).isValid());
}

void UiTest::scriptedPrompterAnswers()
{
    // The script is consumed in order, one entry per prompt. A text given with an entry must match
    // the prompt's text or its input label; an entry without one accepts any text.
    ScriptedPrompter p;
    p.answerQuestion(true, QString::fromUtf8("Kart kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?"))
        .answerInput(QStringLiteral("12"), QStringLiteral("Miktar"))
        .answerInput(std::nullopt)
        .answerQuestion(false)
        .expectMessage(QString::fromUtf8("Adisyon Kapalı"));
    ScopedPrompter use(p);

    QVERIFY(prompter().question(QString::fromUtf8("Kart kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?")));
    // The input is answered with "12". A std::nullopt answer, as in the next call, returns the
    // prompt's own default "yok".
    QCOMPARE(prompter().input(QStringLiteral("Miktar Gir"), QStringLiteral("Miktar"), QStringLiteral("1")),
             QStringLiteral("12"));
    QCOMPARE(prompter().input(QStringLiteral("Not"), QStringLiteral("Açıklama"), QStringLiteral("yok")),
             QStringLiteral("yok"));
    QVERIFY(!prompter().question(QStringLiteral("Silinsin mi?")));
    prompter().message(QString::fromUtf8("Adisyon Kapalı"), QStringLiteral("hata"), MessageIcon::Warning);

    // `shown()` records all five prompts. A question without a title is recorded with "Soru", and
    // the message keeps the given title and icon.
    QVERIFY2(p.ok(), qPrintable(p.report()));
    QCOMPARE(p.shown().size(), 5);
    QCOMPARE(p.shown()[0].title, QStringLiteral("Soru"));
    QCOMPARE(p.shown()[4].title, QStringLiteral("hata"));
    QCOMPARE(p.shown()[4].icon, MessageIcon::Warning);
}

void UiTest::scriptedPrompterFails_data()
{
    QTest::addColumn<std::function<void(ScriptedPrompter&)>>("script");
    QTest::addColumn<std::function<void()>>("run");
    QTest::addColumn<QString>("reported");
    using Script = std::function<void(ScriptedPrompter&)>;
    using Run = std::function<void()>;

    // Each row gives a script, the prompts to run, and a text that the report must contain.
    QTest::newRow("nothing scripted")
        << Script([](ScriptedPrompter&) {}) << Run([] { QVERIFY(!prompter().question("Silinsin mi?")); })
        << "unexpected question \"Silinsin mi?\": the script is at its end";
    QTest::newRow("another kind")
        << Script([](ScriptedPrompter& p) { p.answerQuestion(true); })
        << Run([] { prompter().message("Kaydedildi"); })
        << "unexpected message \"Kaydedildi\": the script expects a question";
    QTest::newRow("another text")
        << Script([](ScriptedPrompter& p) { p.answerQuestion(true, QStringLiteral("Silinsin mi?")); })
        << Run([] { QVERIFY(!prompter().question("Kapatılsın mı?")); })
        << "the script expects \"Silinsin mi?\"";
    // A script entry left unused is only found by report() afterwards; no warning is printed for
    // it.
    QTest::newRow("input that never comes")
        << Script([](ScriptedPrompter& p) { p.answerInput(QStringLiteral("3")); }) << Run([] {})
        << "scripted input never came";
    // An unscripted input still returns its default, "1", so the code under test goes on.
    QTest::newRow("unexpected input keeps its default")
        << Script([](ScriptedPrompter&) {})
        << Run([] { QCOMPARE(prompter().input("Miktar", "Miktar", "1"), QStringLiteral("1")); })
        << "unexpected input";
}

void UiTest::scriptedPrompterFails()
{
    QFETCH(std::function<void(ScriptedPrompter&)>, script);
    QFETCH(std::function<void()>, run);
    QFETCH(QString, reported);
    ScriptedPrompter p;
    script(p);
    ScopedPrompter use(p);
    // Mismatches are also logged as warnings when they happen. QTest fails when an expected
    // warning never arrives, so the row with no mismatch must not ask for one.
    if (!reported.contains("never came"))  // a mismatch is also reported at once
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ScriptedPrompter: unexpected"));
    run();
    QVERIFY(!p.ok());
    QVERIFY2(p.report().contains(reported), qPrintable(p.report()));
}

void UiTest::widgetPrompterQuestion_data()
{
    QTest::addColumn<std::function<void(QWidget*)>>("act");
    QTest::addColumn<bool>("expected");
    using Act = std::function<void(QWidget*)>;
    QTest::newRow("yes") << Act([](QWidget* w) { clickButton(w, QDialogButtonBox::Yes); }) << true;
    QTest::newRow("no") << Act([](QWidget* w) { clickButton(w, QDialogButtonBox::No); }) << false;
    QTest::newRow("escape") << Act([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }) << false;
}

void UiTest::widgetPrompterQuestion()
{
    QFETCH(std::function<void(QWidget*)>, act);
    QFETCH(bool, expected);
    // Filled in by the act callback while the box is still open, because the box is gone once
    // open() returns.
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // No ScopedPrompter is active here, so prompter() opens a real message box.
    const bool answer = withModal<bool>([] { return prompter().question("Kayıt silinecek!\rOnaylıyor musunuz?"); },
                                        [&](QWidget* w) {
                                            auto* box = qobject_cast<QMessageBox*>(w);
                                            QVERIFY(box);
                                            title = box->windowTitle();
                                            text = box->text();
                                            icon = box->icon();
                                            act(w);
                                        });
    QCOMPARE(answer, expected);
    QCOMPARE(title, QStringLiteral("Soru"));
    // The "\r" in the question is shown as a line break.
    QCOMPARE(text, QStringLiteral("Kayıt silinecek!\nOnaylıyor musunuz?"));
    QCOMPARE(icon, QMessageBox::Warning);
}

void UiTest::widgetPrompterInput_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed") << true << "7";
    // Cancel returns the default "1" even though "7" was typed into the dialog.
    QTest::newRow("cancelled gives the default") << false << "1";
}

void UiTest::widgetPrompterInput()
{
    QFETCH(bool, accept);
    QFETCH(QString, expected);
    const QString answer = withModal<QString>(
        [] { return prompter().input("Miktar Gir", "Miktar", "1"); },
        [&](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Miktar Gir"));
            dialog->setTextValue("7");
            clickButton(w, accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        });
    QCOMPARE(answer, expected);
}

// A window the program opens centred on the desktop is there whatever window opened it.
void UiTest::windowsOpenCentredOnTheDesktop()
{
    QWidget owner;
    owner.setGeometry(10, 10, 200, 150);
    owner.show();
    // The owner sits at the top left. The dialog, its child, must still be centred on the primary
    // screen's available area, not over the owner.
    QDialog dialog(&owner);
    dialog.resize(300, 200);
    sv::ui::centreOnDesktop(&dialog);
    dialog.show();
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Two pixels of slack allow for rounding of an odd size to the centre.
    QVERIFY2((dialog.frameGeometry().center() - centre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(dialog.frameGeometry().center().x()).arg(dialog.frameGeometry().center().y())));
}

void UiTest::guardShowsTheError_data()
{
    QTest::addColumn<std::function<void()>>("work");
    // An empty optional means no error is expected and runGuarded returns true.
    QTest::addColumn<std::optional<QString>>("shown");
    using Work = std::function<void()>;
    QTest::newRow("no exception") << Work([] {}) << std::optional<QString>();
    QTest::newRow("standard exception")
        << Work([] { throw std::runtime_error("disk dolu"); }) << std::optional<QString>("disk dolu");
    QTest::newRow("database error")
        << Work([] { throw sv::fb::Error(QString::fromUtf8("violation of PRIMARY or UNIQUE KEY — Çakışma"), {335544665}); })
        << std::optional<QString>(QString::fromUtf8("violation of PRIMARY or UNIQUE KEY — Çakışma"));
    // For this error code the database's text is replaced by a fixed message asking the user to
    // try again later.
    QTest::newRow("row held by another workstation")
        << Work([] { throw sv::fb::Error("lock conflict on no wait transaction", {335544345}); })
        << std::optional<QString>(QString::fromUtf8("Bu kayıt şu anda başka bir terminalde değiştiriliyor.\r"
                                                    "Lütfen biraz sonra tekrar deneyin."));
    // Of the multi-line database text, only the line "Adisyon Kapalı" is expected to be shown.
    QTest::newRow("refused by a rule of the database")
        << Work([] { throw sv::fb::Error(QString::fromUtf8("exception 1\n-E_ADISYON_KAPALI\n-Adisyon Kapalı\n-At trigger 'T'"),
                                         {335544517}); })
        << std::optional<QString>(QString::fromUtf8("Adisyon Kapalı"));
    // Something not derived from std::exception gets a general message.
    QTest::newRow("anything else")
        << Work([] { throw 42; }) << std::optional<QString>(QString::fromUtf8("Beklenmeyen bir hata oluştu."));
}

void UiTest::guardShowsTheError()
{
    QFETCH(std::function<void()>, work);
    QFETCH(std::optional<QString>, shown);
    ScriptedPrompter p;
    // With nothing scripted, any error that does show fails p.ok().
    if (shown)
        p.expectError(*shown);
    ScopedPrompter use(p);
    QCOMPARE(runGuarded(work), !shown.has_value());
    QVERIFY2(p.ok(), qPrintable(p.report()));
}

// Without Q_OBJECT, it still works as a receiver for connections made with member-function
// pointers. `calls` shows the method ran, and each call throws.
class Counter : public QObject {
public:
    int calls = 0;
    void fail() { ++calls; throw std::runtime_error("method"); }
};

void UiTest::guardedSlots()
{
    ScriptedPrompter p;
    // The three errors must arrive in this order: one from each guarded connection below.
    p.expectError(QStringLiteral("clicked")).expectError(QString::fromUtf8("çay")).expectError(QStringLiteral("method"));
    ScopedPrompter use(p);

    QPushButton button;
    // connectGuarded wraps the lambda in the connection itself. guarded() wraps a functor that
    // takes the signal's argument, or an object's member function.
    connectGuarded(&button, &QPushButton::clicked, &button, [] { throw std::runtime_error("clicked"); });
    button.click();

    QLineEdit edit;
    QObject::connect(&edit, &QLineEdit::textChanged, &edit,
                     guarded([](const QString& text) { throw std::runtime_error(text.toStdString()); }));
    edit.setText(QString::fromUtf8("çay"));

    Counter counter;
    QPushButton other;
    QObject::connect(&other, &QPushButton::clicked, &counter, guarded(&counter, &Counter::fail));
    other.click();

    // The member function ran exactly once, and its exception was caught and shown.
    QCOMPARE(counter.calls, 1);
    QVERIFY2(p.ok(), qPrintable(p.report()));
}

void UiTest::touchButtonPicture_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("picture") << true;
    QTest::newRow("missing picture") << false;
}

void UiTest::touchButtonPicture()
{
    QFETCH(bool, fileExists);
    QTemporaryDir dir;
    // The picture sits in a "resim" directory that only the true case creates, so the false case
    // passes a missing file.
    const QString file = dir.filePath("resim/cay.bmp");
    if (fileExists) {
        QVERIFY(QDir(dir.path()).mkpath("resim"));
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(file, "BMP"));
    }
    TouchButton b(QString::fromUtf8("ÇAY"));
    b.setBackgroundColor(Qt::white);
    b.setFontColor(Qt::black);
    b.resize(120, 100);
    QCOMPARE(b.setPicture(file), fileExists);
    QCOMPARE(b.hasPicture(), fileExists);

    const QImage shot = b.grab().toImage();
    // The picture sits above the caption, in the middle.
    QCOMPARE(shot.pixelColor(60, 25) == QColor(Qt::red), fileExists);
    QSignalSpy clicked(&b, &QPushButton::clicked);
    b.click();
    QCOMPARE(clicked.size(), 1);
}

void UiTest::touchButtonCaptionAndColours()
{
    TouchButton b;
    // A "\r" in the caption is stored as "\n"; the tag is kept as given.
    b.setCaption(QString::fromUtf8("Çay & Kahve\r12,50"));
    b.setTag(17);
    QCOMPARE(b.caption(), QString::fromUtf8("Çay & Kahve\n12,50"));
    QCOMPARE(b.tag(), 17);

    const QColor bg(0, 128, 0), fg(255, 255, 0);
    // The background goes through the packed integer form and back first, so it must come back
    // exactly equal to be found in the image.
    b.setBackgroundColor(colorFromWindows(colorToWindows(bg)));
    b.setFontColor(fg);
    b.setFontPointSize(14);
    b.setBold(true);
    b.resize(140, 90);
    const QImage shot = b.grab().toImage();
    // Sampled near the top right corner, clear of the centred caption.
    QCOMPARE(shot.pixelColor(b.width() - 8, 6), bg);
    // Counts pixels of exactly the font colour; more than 20 shows the caption was drawn in it.
    int fontPixels = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            fontPixels += shot.pixelColor(x, y) == fg;
    QVERIFY(fontPixels > 20);
}

void UiTest::touchButtonLongCaptions_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("whole");
    // The first caption fits once the font is made smaller; the second is too long even then and
    // is cut.
    QTest::newRow("fits when set smaller")
        << QString::fromUtf8("ŞÖMİNE KÖŞESİ 24 |12.345,50| 125dk.") << true;
    QTest::newRow("too long even then")
        << QString::fromUtf8("BAHÇE İÇİ ŞÖMİNE KÖŞESİ MASA 24 ARKA TARAFTAKİ PENCERE ÖNÜ |12.345,50| 125dk.") << false;
}

void UiTest::touchButtonLongCaptions()
{
    QFETCH(QString, caption);
    QFETCH(bool, whole);
    TouchButton b(caption);
    b.setFontPointSize(12);
    b.setBold(true);
    b.resize(100, 70);
    const QStringList lines = b.captionLines();
    // A whole caption rejoined with spaces gives the original. A cut one has its last line ending
    // in an ellipsis, U+2026.
    QCOMPARE(lines.join(u' ') == caption, whole);
    QCOMPARE(lines.last().endsWith(QChar(0x2026)), !whole);
    // Every line must fit 92 of the button's 100 pixels when measured in 9-point bold.
    const QFontMetrics smallest([] {
        QFont f;
        f.setPointSizeF(9);
        f.setBold(true);
        return f;
    }());
    for (const QString& line : lines)
        QVERIFY2(smallest.horizontalAdvance(line) <= 92, qPrintable(line));
}

void UiTest::touchButtonBreaksAfterAHyphen()
{
    // a product with its price: the price stays whole rather than split between digits
    TouchButton b(QString::fromUtf8("EZOGELİN ÇORBASI-75,00"));
    b.setFontPointSize(11);
    b.setBold(true);
    b.resize(132, 72);
    const QStringList lines = b.captionLines();
    // Either "75,00" stands alone as a line or the last line ends with "-75,00". Either way the
    // break comes at the hyphen and not inside the price.
    QVERIFY2(lines.contains(QStringLiteral("75,00")) || lines.last().endsWith(QStringLiteral("-75,00")),
             qPrintable(lines.join(u'|')));
}

QTEST_MAIN(UiTest)
#include "tst_ui.moc"
