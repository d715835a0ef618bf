/*
 * Builds and drives the printer-kind controls that edit one text setting column. display parses
 * the stored text into report::EscPosOptions and fills every control. Each user change reaches
 * changed, which updates the ESC t list when the code page moves and rebuilds the options through
 * shown. It then writes the options' setting text, or an empty string for a page printer.
 * shownCodePage_ holds the code page last put on screen, so changed can tell a code-page switch
 * from other edits. enableThermal runs after display, applyReadOnly and changed, so the thermal
 * controls follow the kind and the read-only state.
 */
#include "printerbinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace sv::admin {

namespace {

// Creates a child widget of type W with the given object name, so each control carries its
// column-derived name.
template <class W>
W* named(QWidget* parent, const QString& name)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

}  // namespace

QList<int> PrinterKindBinding::tableNumbers(int codePage)
{
    // the makers differ: CP857 is 13 on most, 61 on others; Windows-1254 is 48; any other
    // number the printer's manual gives can be typed
    return codePage == 1254 ? QList<int>{48} : QList<int>{13, 61};
}

PrinterKindBinding::PrinterKindBinding(QWidget* box, ds::Dataset* dataset, const QString& column)
    : FieldBinding(box, dataset, column)
{
    const QString name = this->column();
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    kind_ = named<QComboBox>(box, name);
    kind_->addItems({QStringLiteral("Sayfa yazıcısı"), QStringLiteral("Termal (ESC/POS)")});
    columns_ = named<QComboBox>(box, name + QStringLiteral("_KOLON"));
    columns_->addItem(QStringLiteral("80 mm, 48"), 48);
    columns_->addItem(QStringLiteral("80 mm, 42"), 42);
    columns_->addItem(QStringLiteral("58 mm, 32"), 32);
    columns_->setToolTip(QStringLiteral("Kağıt genişliği ve satırdaki karakter sayısı"));
    codePage_ = named<QComboBox>(box, name + QStringLiteral("_TABLO"));
    codePage_->addItem(QStringLiteral("CP857"), 857);
    codePage_->addItem(QStringLiteral("Windows-1254"), 1254);
    table_ = named<QComboBox>(box, name + QStringLiteral("_ESC_T"));
    table_->setEditable(true);
    // The ESC t box is editable so any number can be typed, and the validator holds the typing to
    // integers from 0 to 255.
    table_->lineEdit()->setValidator(new QIntValidator(0, 255, table_));
    table_->setToolTip(QStringLiteral("Tabloyu seçen ESC t numarası: yazıcının kılavuzundaki değer"));
    cut_ = named<QCheckBox>(box, name + QStringLiteral("_KES"));
    cut_->setText(QStringLiteral("Kes"));
    drawer_ = named<QCheckBox>(box, name + QStringLiteral("_CEKMECE"));
    drawer_->setText(QStringLiteral("Çekmeceyi açar"));
    drawer_->setToolTip(QStringLiteral("Nakit tahsilatta para çekmecesi bu yazıcıdan açılır"));
    raster_ = named<QCheckBox>(box, name + QStringLiteral("_RESIM"));
    raster_->setText(QStringLiteral("Resim olarak bas"));
    raster_->setToolTip(QStringLiteral("Fişin tamamı resim olarak basılır: Türkçe karakter tablosu olmayan yazıcılar için"));

    grid->addWidget(new QLabel(QStringLiteral("Tür :"), box), 0, 0);
    grid->addWidget(kind_, 0, 1);
    grid->addWidget(columns_, 0, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Tablo :"), box), 1, 0);
    grid->addWidget(codePage_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("ESC t :"), box), 1, 2);
    grid->addWidget(table_, 1, 3);
    auto* checks = new QHBoxLayout;
    checks->addWidget(cut_);
    checks->addWidget(drawer_);
    checks->addWidget(raster_);
    checks->addStretch(1);
    grid->addLayout(checks, 2, 0, 1, 4);
    grid->setColumnStretch(1, 1);

    // Every control leads to changed, which writes the whole setting again. changed returns early
    // while displaying() is true, so filling the controls in display does not write back.
    connect(kind_, &QComboBox::currentIndexChanged, this, &PrinterKindBinding::changed);
    connect(columns_, &QComboBox::currentIndexChanged, this, &PrinterKindBinding::changed);
    connect(codePage_, &QComboBox::currentIndexChanged, this, &PrinterKindBinding::changed);
    connect(table_, &QComboBox::currentTextChanged, this, &PrinterKindBinding::changed);
    for (QCheckBox* c : {cut_, drawer_, raster_})
        connect(c, &QCheckBox::toggled, this, &PrinterKindBinding::changed);

    // Only an open dataset that lacks the column disables the box; an inactive or null dataset
    // leaves it enabled.
    if (dataset && dataset->isActive() && !dataset->hasField(name)) {
        box->setEnabled(false);
        box->setToolTip(QStringLiteral("Bu ayar dosyasında yazıcı türü yok: ayar dosyası güncellenince seçilebilir"));
    }
    refresh();
}

std::optional<report::EscPosOptions> PrinterKindBinding::shown() const
{
    // Index 1 is the thermal entry; a page printer yields no options.
    if (kind_->currentIndex() != 1)
        return std::nullopt;
    report::EscPosOptions o;
    o.columns = columns_->currentData().toInt();
    o.codePage = codePage_->currentData().toInt();
    bool ok = false;
    const int n = table_->currentText().toInt(&ok);
    // Blank or out-of-range text falls back to the code page's default. For example, "" or "300"
    // with CP857 chosen gives defaultTableNumber(857).
    o.tableNumber = ok && n >= 0 && n <= 255 ? n : report::EscPosOptions::defaultTableNumber(o.codePage);
    o.cut = cut_->isChecked();
    o.drawer = drawer_->isChecked();
    o.raster = raster_->isChecked();
    return o;
}

void PrinterKindBinding::display(const QVariant& value)
{
    // Text that does not parse as thermal options means a page printer. Its thermal controls still
    // show the default options, so switching the kind to thermal starts from them.
    const auto o = report::EscPosOptions::fromSetting(value.toString());
    const report::EscPosOptions shown = o.value_or(report::EscPosOptions{});
    kind_->setCurrentIndex(o ? 1 : 0);
    const int c = columns_->findData(shown.columns);
    // A stored column count that is not in the list, say 40, is added as a "40 karakter" entry so
    // it can be shown and kept.
    if (c < 0)
        columns_->addItem(QStringLiteral("%1 karakter").arg(shown.columns), shown.columns);
    columns_->setCurrentIndex(columns_->findData(shown.columns));
    codePage_->setCurrentIndex(codePage_->findData(shown.codePage));
    // Recorded so changed can tell whether the user later picks another code page.
    shownCodePage_ = shown.codePage;
    table_->clear();
    for (int n : tableNumbers(shown.codePage))
        table_->addItem(QString::number(n));
    // The number is set after the list is rebuilt, so a stored number that is not among the
    // offered ones still shows.
    table_->setCurrentText(QString::number(shown.tableNumber));
    cut_->setChecked(shown.cut);
    drawer_->setChecked(shown.drawer);
    raster_->setChecked(shown.raster);
    enableThermal();
}

// Read-only disables only the kind combo. enableThermal then disables the rest, because it checks
// whether the kind combo is enabled.
void PrinterKindBinding::applyReadOnly(bool readOnly)
{
    kind_->setEnabled(!readOnly);
    enableThermal();
}

void PrinterKindBinding::enableThermal()
{
    // The thermal controls are usable only when the kind can be edited and thermal is chosen.
    const bool thermal = kind_->isEnabled() && kind_->currentIndex() == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{columns_, codePage_, table_, cut_, drawer_, raster_})
        w->setEnabled(thermal);
}

void PrinterKindBinding::changed()
{
    if (displaying())
        return;
    // another table: offer its numbers, and move a number that was the old table's to the new one's
    const int codePage = codePage_->currentData().toInt();
    if (codePage != shownCodePage_) {
        // When the box shows the old code page's default number, it is moved to the new code
        // page's default. Any other number, say a typed 99, is kept as it is.
        const bool wasDefault = table_->currentText() == QString::number(report::EscPosOptions::defaultTableNumber(shownCodePage_));
        const QString keep = table_->currentText();
        shownCodePage_ = codePage;
        // table_'s signals are blocked while it is cleared and refilled, so these intermediate
        // texts do not re-enter changed.
        const QSignalBlocker block(table_);
        table_->clear();
        for (int n : tableNumbers(codePage))
            table_->addItem(QString::number(n));
        table_->setCurrentText(wasDefault ? QString::number(report::EscPosOptions::defaultTableNumber(codePage)) : keep);
    }
    const auto o = shown();
    // When the write is refused, the controls are redisplayed from the stored value instead of
    // showing an unsaved setting.
    if (!write(o ? o->toSetting() : QString()))
        refresh();
    enableThermal();
}

}  // namespace sv::admin
